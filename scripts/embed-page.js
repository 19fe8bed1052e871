// Usage: embed-page.js PAGE_FOLDER OUTPUT.cpp
// Writes the table of the page's files, each as one Brotli stream.
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { argv } from "node:process";
import { brotliCompressSync, constants } from "node:zlib";

const [folder, output] = argv.slice(2);

function row(name) {
  // The two highest levels take ten times as long for a tenth less.
  const compressed = brotliCompressSync(readFileSync(join(folder, name)), {
    params: { [constants.BROTLI_PARAM_QUALITY]: 9 },
  });
  const escaped = compressed.toString("hex").replace(/../g, "\\x$&");
  return `    {${JSON.stringify(`/${name}`)}, {"${escaped}", ${compressed.length}}},`;
}

const names = readdirSync(folder, { recursive: true })
  .filter((name) => statSync(join(folder, name)).isFile())
  .sort();

writeFileSync(
  output,
  `#include "lib/page_files.h"

std::span<const kivo::EmbeddedFile> kivo::embedded_page_files() {
  static constexpr EmbeddedFile files[] = {
${names.map(row).join("\n")}
  };
  return files;
}
`,
);
