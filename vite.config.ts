import { defineConfig } from "vitest/config";

export default defineConfig({
  root: "ui",
  base: "./",
  build: {
    // The web view is Chromium 102.
    target: "chrome102",
    outDir: "../build/page",
    emptyOutDir: true,
    chunkSizeWarningLimit: 2000,
  },
  test: {
    root: ".",
    projects: [
      {
        test: { name: "page", root: ".", include: ["ui/**/*.test.ts", "tests/rules/**/*.test.ts"] },
      },
      {
        test: {
          name: "e2e",
          root: ".",
          include: ["tests/e2e/**/*.test.ts"],
          maxWorkers: 3,
          testTimeout: 120_000,
          hookTimeout: 120_000,
          expect: { poll: { timeout: 20_000 } },
          sequence: { groupOrder: 1 },
        },
      },
    ],
  },
});
