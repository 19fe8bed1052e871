import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";

/** Imports point one way: components, then state, then model, bridge and preview. */
const layer = (files, forbidden) => ({
  files,
  rules: { "@typescript-eslint/no-restricted-imports": ["error", { patterns: forbidden }] },
});
const upperLayers = [{ group: ["react", "**/state/*", "**/components/*"] }];
const modelImports = [...upperLayers, { group: ["**/bridge/*", "**/preview/*"] }];
/** The model names the dictionaries' keys, but the page translates. */
const translator = { group: ["**/i18n/*"], allowTypeImports: true };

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
  layer(["ui/model/**"], [...modelImports, translator]),
  // Tests and their samples speak English.
  layer(["ui/model/**/*.test.ts", "ui/model/samples.ts"], modelImports),
  layer(["ui/bridge/**"], upperLayers),
  layer(["ui/preview/**"], upperLayers),
  layer(["ui/state/**"], [{ group: ["**/components/*"] }]),
);
