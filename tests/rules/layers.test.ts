import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { ESLint } from "eslint";
import ts from "typescript";
import { afterAll, describe, expect, test } from "vitest";

const ROOT = resolve(import.meta.dirname, "../..");
const scratch = mkdtempSync(join(tmpdir(), "kivo-layers-"));
afterAll(() => rmSync(scratch, { recursive: true, force: true }));

describe("the page's model imports nothing but itself and the dictionaries' key types", () => {
  const eslint = new ESLint({ cwd: ROOT });
  const problems = async (code: string, file = "ui/model/planted.ts") => {
    const [result] = await eslint.lintText(code, { filePath: join(ROOT, file) });
    return result!.messages.map((message) => message.ruleId);
  };

  test.each([
    ['import { createRoot } from "react-dom/client";\nexport const r = createRoot;'],
    ['import { HexColorPicker } from "react-colorful";\nexport const p = HexColorPicker;'],
    ['export const later = () => import("../state/useEditor");'],
    ['export const later = () => import("./math");'],
    ['import { translate } from "../i18n/translate";\nexport const t = translate;'],
    ['import { en } from "../i18n/locales/en";\nexport const e = en;'],
    ['import { x } from "./../state/useEditor";\nexport const y = x;'],
    ['export { clamp } from "../preview/slots";'],
  ])("%s is refused", async (code) => {
    expect((await problems(code)).length).toBeGreaterThan(0);
  });

  test.each([
    ['import { clamp } from "./math";\nexport const c = clamp;'],
    [
      'import type { MessageKey } from "../i18n/keys";\nexport const k: MessageKey = "common.copy";',
    ],
  ])("%s is taken", async (code) => {
    expect(await problems(code)).toEqual([]);
  });

  test("it is type-checked without the browser's document", () => {
    const planted = join(ROOT, "ui/model/planted.ts");
    const config = ts.getParsedCommandLineOfConfigFile(
      join(ROOT, "tsconfig.model.json"),
      {},
      { ...ts.sys, onUnRecoverableConfigFileDiagnostic: () => {} },
    )!;
    const host = ts.createCompilerHost(config.options);
    const readFile = host.readFile;
    host.readFile = (file) =>
      resolve(file) === planted
        ? 'export const box = () => document.createElement("div");\n'
        : readFile(file);
    const fileExists = host.fileExists;
    host.fileExists = (file) => resolve(file) === planted || fileExists(file);
    const program = ts.createProgram([planted], config.options, host);
    const messages = ts
      .getPreEmitDiagnostics(program)
      .map((diagnostic) => ts.flattenDiagnosticMessageText(diagnostic.messageText, "\n"));
    expect(messages.join(" ")).toContain("Cannot find name 'document'");
  });
});

describe("the core's includes point down its layers, whatever their form", () => {
  const checkLayers = (include: string) => {
    const root = mkdtempSync(join(scratch, "tree-"));
    const files = {
      "src/export/commands.h": "#pragma once\n",
      "src/utils/text.h": "#pragma once\n",
      "src/document/document.cpp": `${include}\n`,
    };
    for (const [file, text] of Object.entries(files)) {
      mkdirSync(dirname(join(root, file)), { recursive: true });
      writeFileSync(join(root, file), text);
    }
    try {
      execFileSync(join(ROOT, "scripts/check-layers"), [root], { stdio: "pipe" });
      return "taken";
    } catch {
      return "refused";
    }
  };

  test.each([
    ['#include "export/commands.h"', "refused"],
    ["#include <export/commands.h>", "refused"],
    ['  #  include "../export/commands.h"', "refused"],
    ["#include KIVO_HEADER", "refused"],
    ['#include "nowhere/missing.h"', "refused"],
    ['#include "utils/text.h"', "taken"],
    ["#include <utils/text.h>", "taken"],
    ["#include <fmt/format.h>", "taken"],
  ])("%s is %s in the document's layer", (include, verdict) => {
    expect(checkLayers(include)).toBe(verdict);
  });
});
