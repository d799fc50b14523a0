// Prints the swf-parser reading of a movie as JSON, or fails.
//   node parse.mjs MOVIE.swf [--tags]
// With --tags, prints only the tag names, one a line, a sprite's own tags
// following it.
import { readFileSync } from "node:fs";
import { parseSwf } from "swf-parser";
import { TagType } from "swf-types";

const args = process.argv.slice(2);
const tagsOnly = args.includes("--tags");
const files = args.filter((a) => a !== "--tags");
if (files.length !== 1) {
  console.error("usage: node parse.mjs MOVIE.swf [--tags]");
  process.exit(2);
}
try {
  const movie = parseSwf(readFileSync(files[0]));
  if (tagsOnly) {
    const names = [];
    const walk = (tags) => {
      for (const t of tags) {
        names.push(TagType[t.type] ?? `Tag${t.type}`);
        if (Array.isArray(t.tags)) walk(t.tags);
      }
    };
    walk(movie.tags);
    console.log(names.join("\n"));
  } else {
    console.log(JSON.stringify(movie, (key, value) => (typeof value === "bigint" ? value.toString() : value), 1));
  }
} catch (e) {
  console.error(`parse.mjs: ${e && e.message ? e.message : e}`);
  process.exit(1);
}
