import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";

/** Imports point one way: components, then state, then model, bridge and preview. */
const layer = (files, forbidden) => ({
  files,
  rules: { "@typescript-eslint/no-restricted-imports": ["error", { patterns: forbidden }] },
});
const upperLayers = [{ group: ["react", "react-*", "react/*", "**/state/*", "**/components/*"] }];
const modelImports = [...upperLayers, { group: ["**/bridge/*", "**/preview/*"] }];

/**
 * The model imports itself and, as types alone, the dictionaries' keys: it names them, but the
 * page translates. Nothing else, and nothing at run time, so that it stays a set of pure functions.
 */
const modelOnly = "The model imports only its own modules and the dictionaries' key types.";
const model = {
  files: ["ui/model/**"],
  ignores: ["ui/model/**/*.test.ts", "ui/model/samples.ts"],
  rules: {
    "@typescript-eslint/no-restricted-imports": [
      "error",
      {
        patterns: [
          { regex: "^(?!\\./(?!.*\\.\\.)|\\.\\./i18n/keys$)", message: modelOnly },
          { regex: "^\\.\\./i18n/keys$", allowTypeImports: true, message: modelOnly },
        ],
      },
    ],
    "no-restricted-syntax": [
      "error",
      { selector: "ImportExpression", message: modelOnly },
      { selector: "CallExpression[callee.name='require']", message: modelOnly },
    ],
  },
};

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
  model,
  // Tests and their samples speak English.
  layer(["ui/model/**/*.test.ts", "ui/model/samples.ts"], modelImports),
  layer(["ui/bridge/**"], upperLayers),
  layer(["ui/preview/**"], upperLayers),
  layer(["ui/state/**"], [{ group: ["**/components/*"] }]),
);
