/**
 * Resolves once what the page holds now is on the screen, for work that must not hold up what the
 * user waits to see: a frame begins only when the one before it has been shown.
 */
export const afterItIsShown = () =>
  new Promise<void>((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve))),
  );
