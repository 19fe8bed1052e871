import type { TextMeasurement } from "../model/textOverlay";

/**
 * Measures an upright, untransformed element whose only child is its text, laid out at the size of
 * the reference frame: the block's size and, line by line, the corner of each code point's box.
 * Nothing is scaled, so the result does not depend on the size of the preview.
 */
export function measureTextLayout(element: HTMLElement) {
  const text = element.firstChild;
  if (!(text instanceof Text)) return undefined;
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
    measuredTextWidthRef: element.scrollWidth,
    measuredTextHeightRef: element.scrollHeight,
    charXOffsetsRef: lines.map((boxes) => boxes.map((box) => box.left - block.left)),
    charYOffsetsRef: lines.map((boxes) => boxes.map((box) => box.top - block.top)),
  } satisfies TextMeasurement;
}
