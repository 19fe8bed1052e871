// JSON as the core reads it. `JSON.parse` cannot tell 1.0 from 1, nor 2^64 - 1 from 2^64, and takes
// what the core refuses (a number out of range, a lone surrogate, nesting without end), so a
// project file is read here.

/** The core refuses a document with more arrays and objects open at once. */
const MAX_DEPTH = 127;

/** The largest integer below 2^64 that a double holds; the next one is 2^64. */
export const LARGEST_U64 = 2 ** 64 - 2 ** 11;

/** The keys, or list positions, of each container whose number is no integer as written. */
const noInteger = new WeakMap<object, Set<string>>();
/** The keys that an object holds more than once; the last value counts, as in `JSON.parse`. */
const repeated = new WeakMap<object, Set<string>>();

/**
 * Whether the number under this key is a whole one that the page does not hold as written: one
 * written as no integer is ("1.0", "1e3", "-0"), or one above `LARGEST_U64`, which would be held
 * as that or as 2^64. Other numbers are no integers anyway, and marking each of them would cost
 * more than the document.
 */
export const writtenAsNoInteger = (container: object, key: string | number) =>
  noInteger.get(container)?.has(String(key)) ?? false;

export const isRepeatedKey = (object: object, key: string) =>
  repeated.get(object)?.has(key) ?? false;

const NUMBER = /-?(?:0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?/y;
const ESCAPES: Record<string, string> = {
  '"': '"',
  "\\": "\\",
  "/": "/",
  b: "\b",
  f: "\f",
  n: "\n",
  r: "\r",
  t: "\t",
};

function mark(marks: WeakMap<object, Set<string>>, container: object, key: string) {
  const keys = marks.get(container) ?? new Set();
  keys.add(key);
  marks.set(container, keys);
}

/** Reads a JSON text strictly; throws a `SyntaxError` that says where it stopped. */
export function parseJson(text: string): unknown {
  let at = 0;
  let depth = 0;

  const fail = (problem: string): never => {
    throw new SyntaxError(`${problem} in JSON at position ${at}`);
  };
  const unexpected = () =>
    fail(at < text.length ? `Unexpected token ${text[at]}` : "Unexpected end");
  const skipWhiteSpace = () => {
    while (" \t\n\r".includes(text[at] ?? "x")) at += 1;
  };
  const expect = (literal: string) => {
    if (!text.startsWith(literal, at)) unexpected();
    at += literal.length;
  };

  const hexUnit = () => {
    const digits = text.slice(at, at + 4);
    if (!/^[0-9a-fA-F]{4}$/.test(digits)) unexpected();
    at += 4;
    return parseInt(digits, 16);
  };

  function string() {
    expect('"');
    let result = "";
    for (;;) {
      const start = at;
      while (at < text.length && text.charCodeAt(at) >= 0x20 && !'"\\'.includes(text.charAt(at)))
        at += 1;
      result += text.slice(start, at);
      if (text[at] === '"') break;
      if (text[at] !== "\\") unexpected();
      at += 1;
      const escape = text[at] ?? "";
      if (Object.hasOwn(ESCAPES, escape)) {
        result += ESCAPES[escape];
        at += 1;
        continue;
      }
      if (escape !== "u") unexpected();
      at += 1;
      const unit = hexUnit();
      const high = unit >= 0xd800 && unit <= 0xdbff;
      if (unit >= 0xdc00 && unit <= 0xdfff) fail("Lone surrogate");
      if (!high) {
        result += String.fromCharCode(unit);
        continue;
      }
      if (!text.startsWith("\\u", at)) fail("Lone surrogate");
      at += 2;
      const low = hexUnit();
      if (low < 0xdc00 || low > 0xdfff) fail("Lone surrogate");
      result += String.fromCharCode(unit, low);
    }
    at += 1;
    return result;
  }

  /** A number, and whether it is a whole one that is no integer as written. */
  function number(): [number, boolean] {
    NUMBER.lastIndex = at;
    const match = NUMBER.exec(text) ?? unexpected();
    at = NUMBER.lastIndex;
    const result = Number(match[0]);
    if (!Number.isFinite(result)) fail("Number out of range");
    if (match[1] !== undefined || match[2] !== undefined || Object.is(result, -0)) {
      return [result, Number.isInteger(result)];
    }
    return [result, result >= LARGEST_U64 && BigInt(match[0]) > BigInt(LARGEST_U64)];
  }

  function open<T extends object>(
    container: T,
    closer: string,
    readEntry: (first: boolean) => void,
  ) {
    if (++depth > MAX_DEPTH) fail("Nesting too deep");
    at += 1;
    skipWhiteSpace();
    if (text[at] === closer) at += 1;
    else {
      for (let first = true; ; first = false) {
        readEntry(first);
        skipWhiteSpace();
        if (text[at] === closer) break;
        expect(",");
      }
      at += 1;
    }
    depth -= 1;
    return container;
  }

  /** Reads a value into `container` under `key`. */
  function entry(container: Record<string, unknown>, key: string) {
    skipWhiteSpace();
    if (/[-0-9]/.test(text[at] ?? "")) {
      const [result, isNoInteger] = number();
      if (isNoInteger) mark(noInteger, container, key);
      Object.defineProperty(container, key, { value: result, ...OWN });
    } else {
      Object.defineProperty(container, key, { value: value(), ...OWN });
    }
  }

  function value(): unknown {
    skipWhiteSpace();
    const start = text[at];
    if (start === "{") {
      const object: Record<string, unknown> = {};
      return open(object, "}", () => {
        skipWhiteSpace();
        const key = string();
        skipWhiteSpace();
        expect(":");
        if (Object.hasOwn(object, key)) mark(repeated, object, key);
        entry(object, key);
      });
    }
    if (start === "[") {
      const array: unknown[] = [];
      return open(array, "]", () => entry(array as never, String(array.length)));
    }
    if (start === '"') return string();
    for (const [word, meaning] of LITERALS) {
      if (start !== word[0]) continue;
      expect(word);
      return meaning;
    }
    return number()[0];
  }

  const result = value();
  skipWhiteSpace();
  if (at < text.length) unexpected();
  return result;
}

/** Defined, not assigned, so that a key "__proto__" is a key like any other, as in `JSON.parse`. */
const OWN = { writable: true, enumerable: true, configurable: true };
const LITERALS = [
  ["true", true],
  ["false", false],
  ["null", null],
] as const;

/**
 * Whether two values have the same JSON text, without writing it: parts that the two share are
 * equal at once, so comparing two versions of a large document costs what differs between them.
 * Keys may come in another order.
 */
export function equalAsJson(left: unknown, right: unknown): boolean {
  if (left === right) return true;
  // JSON writes what is no finite number as null.
  const asJson = (value: unknown) =>
    typeof value === "number" && !Number.isFinite(value) ? null : value;
  [left, right] = [asJson(left), asJson(right)];
  if (left === right) return true;
  if (typeof left !== "object" || typeof right !== "object" || left === null || right === null) {
    return false;
  }
  if (Array.isArray(left) || Array.isArray(right)) {
    if (!Array.isArray(left) || !Array.isArray(right) || left.length !== right.length) return false;
    for (let index = 0; index < left.length; index++) {
      // A hole or an undefined entry is written as null.
      if (!equalAsJson(left[index] ?? null, right[index] ?? null)) return false;
    }
    return true;
  }
  const written = (object: object) =>
    Object.entries(object).filter(
      ([, value]) => value !== undefined && typeof value !== "function",
    );
  const [leftEntries, rightEntries] = [written(left), written(right)];
  if (leftEntries.length !== rightEntries.length) return false;
  const rightValues = new Map(rightEntries);
  return leftEntries.every(
    ([key, value]) => rightValues.has(key) && equalAsJson(value, rightValues.get(key)),
  );
}
