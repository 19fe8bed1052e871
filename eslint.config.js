import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";

/** Imports point one way: components, then state, then model, bridge and preview. */
const layer = (folder, forbidden) => ({
  files: [`ui/${folder}/**`],
  rules: { "no-restricted-imports": ["error", { patterns: forbidden }] },
});
const upperLayers = ["react", "**/state/*", "**/components/*"];

export default tseslint.config(
  { ignores: ["build", "build-*"] },
  js.configs.recommended,
  tseslint.configs.strict,
  {
    plugins: { "react-hooks": reactHooks },
    rules: {
      eqeqeq: ["error", "smart"],
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
    },
  },
  {
    files: ["**/*.test.ts", "tests/**"],
    rules: { "@typescript-eslint/no-non-null-assertion": "off" },
  },
  layer("model", [...upperLayers, "**/bridge/*", "**/preview/*"]),
  layer("bridge", upperLayers),
  layer("preview", upperLayers),
  layer("state", ["**/components/*"]),
);
