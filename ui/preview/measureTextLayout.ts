import { REFERENCE_WIDTH } from "../model/constants";
import type { TextMeasurement } from "../model/textOverlay";

/**
 * Measures an upright element whose only child is its text: the block's size and, line by line,
 * the corner of each code point's box, all scaled from `viewportWidth` to the reference frame.
 */
export function measureTextLayout(element: HTMLElement, viewportWidth: number) {
  const text = element.firstChild;
  if (!(text instanceof Text)) return undefined;
  const scale = REFERENCE_WIDTH / viewportWidth;
  const block = element.getBoundingClientRect();
  const range = document.createRange();

  let position = 0;
  const lines = text.data.split("\n").map((line) => {
    const boxes = Array.from(line, (character) => {
      range.setStart(text, position);
      range.setEnd(text, (position += character.length));
      return range.getBoundingClientRect();
    });
    position += "\n".length;
    return boxes;
  });

  return {
    measuredTextWidthRef: element.scrollWidth * scale,
    measuredTextHeightRef: element.scrollHeight * scale,
    charXOffsetsRef: lines.map((boxes) => boxes.map((box) => (box.left - block.left) * scale)),
    charYOffsetsRef: lines.map((boxes) => boxes.map((box) => (box.top - block.top) * scale)),
  } satisfies TextMeasurement;
}
