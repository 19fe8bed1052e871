// A benchmark is a module in tests/bench that measures at its top level and reports each figure.
// Limits belong on ratios of two measurements of one run, which hold on any machine.

interface Limit {
  atMost?: number;
  atLeast?: number;
  unit?: string;
}

/** Prints a figure with its limit and verdict. A missed limit fails the run once it has ended. */
export function report(name: string, value: number, { atMost, atLeast, unit = "" }: Limit = {}) {
  const limits = [
    ...(atLeast === undefined ? [] : [`at least ${atLeast}`]),
    ...(atMost === undefined ? [] : [`at most ${atMost}`]),
  ];
  const met = value >= (atLeast ?? -Infinity) && value <= (atMost ?? Infinity);
  if (!met) process.exitCode = 1;
  const verdict = limits.length > 0 ? `${met ? "ok" : "MISSED"} (${limits.join(", ")})` : "";
  const figure = `${value.toFixed(2).padStart(10)} ${unit.padEnd(8)}`;
  console.log(`${name.padEnd(56)} ${figure} ${verdict}`.trimEnd());
}

export const median = (values: readonly number[]) =>
  [...values].sort((left, right) => left - right)[Math.floor(values.length / 2)] ?? NaN;

/** How long `action` takes: the median of several runs. */
export async function measureMs(action: () => unknown, runs = 5) {
  const timesMs: number[] = [];
  for (let run = 0; run < runs; run++) {
    const startMs = performance.now();
    await action();
    timesMs.push(performance.now() - startMs);
  }
  return median(timesMs);
}
