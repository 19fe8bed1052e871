import type { TextMeasurement } from "../model/textOverlay";

/** How long one turn of measuring may keep the page from answering. */
const TURN_MS = 8;
/** Characters measured between two looks at the clock. */
const CHARACTERS_PER_LOOK = 64;

/**
 * Walks an upright, untransformed element whose children are the pieces of its text, laid out at
 * the size of the reference frame: the block's size and, line by line, the corner of each code
 * point's box. Nothing is scaled, so the result does not depend on the size of the preview. It
 * pauses now and then; the element may have moved on the page when it goes on.
 */
function* walkTextLayout(element: HTMLElement): Generator<void, TextMeasurement | undefined> {
  const nodes = Array.from(element.childNodes);
  if (nodes.length === 0 || !nodes.every((node) => node instanceof Text)) return undefined;
  const range = document.createRange();
  let block = element.getBoundingClientRect();
  let lineX: number[] = [];
  let lineY: number[] = [];
  const [charXOffsetsRef, charYOffsetsRef] = [[lineX], [lineY]];

  let sinceLook = 0;
  for (const node of nodes) {
    let position = 0;
    for (const character of node.data) {
      if (character === "\n") {
        charXOffsetsRef.push((lineX = []));
        charYOffsetsRef.push((lineY = []));
        position += 1;
        continue;
      }
      range.setStart(node, position);
      range.setEnd(node, (position += character.length));
      const box = range.getBoundingClientRect();
      lineX.push(box.left - block.left);
      lineY.push(box.top - block.top);
      if (++sinceLook < CHARACTERS_PER_LOOK) continue;
      sinceLook = 0;
      yield;
      block = element.getBoundingClientRect();
    }
  }

  return {
    measuredTextWidthRef: element.scrollWidth,
    measuredTextHeightRef: element.scrollHeight,
    charXOffsetsRef,
    charYOffsetsRef,
  };
}

/**
 * Measures such an element in turns of a few milliseconds, so that a long text leaves the page free
 * to answer; the first turn comes at once unless `later`. `onMeasured` is not called for an element
 * that holds anything but text, nor once the returned function has stopped the measuring.
 */
export function measureTextLayout(
  element: HTMLElement,
  onMeasured: (measurement: TextMeasurement) => void,
  later = false,
): () => void {
  const walk = walkTextLayout(element);
  // A message comes back at once, where a timer set from a timer waits some milliseconds.
  const turns = new MessageChannel();
  const turn = () => {
    const endMs = performance.now() + TURN_MS;
    for (;;) {
      const step = walk.next();
      if (step.done) {
        turns.port1.close();
        if (step.value) onMeasured(step.value);
        return;
      }
      if (performance.now() >= endMs) break;
    }
    turns.port2.postMessage(null);
  };
  turns.port1.onmessage = turn;
  if (later) turns.port2.postMessage(null);
  else turn();
  return () => {
    turns.port1.close();
    void walk.return(undefined);
  };
}
