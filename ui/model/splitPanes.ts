import { clamp } from "./math";

const sum = (sizes: number[]) => sizes.reduce((total, size) => total + size, 0);

/** The same proportions over another length. */
export function scalePanes(sizes: number[], lengthPx: number): number[] {
  const total = sum(sizes);
  return total === 0 ? sizes : sizes.map((size) => (size * lengthPx) / total);
}

/** Moves the border after pane `index`; a move that would squeeze either pane changes nothing. */
export function movePaneBorder(
  sizesPx: number[],
  minSizesPx: number[],
  index: number,
  offsetPx: number,
): number[] {
  const moved = [...sizesPx];
  const first = offsetPx - sum(sizesPx.slice(0, index));
  const second = sum(sizesPx.slice(index, index + 2)) - first;
  moved.splice(index, 2, first, second);
  const fits = first >= (minSizesPx[index] || 50) && second >= (minSizesPx[index + 1] || 50);
  return fits ? moved : sizesPx;
}

/** Where the border of two panes may lie, from the container's start, near `offsetPx`. */
export function splitBorderPx(
  offsetPx: number,
  lengthPx: number,
  { minPx, maxPx }: { minPx: number; maxPx: number },
): number {
  return clamp(offsetPx, minPx, Math.min(maxPx, lengthPx - minPx));
}
