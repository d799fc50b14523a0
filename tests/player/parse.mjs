// Prints the swf-parser reading of a movie as JSON, or fails.
//   node parse.mjs MOVIE.swf [--tags | --button-actions | --do-actions]
//   node parse.mjs --check MOVIE.swf...
// With --tags, prints only the tag names, one a line, a sprite's own tags
// following it. With --button-actions, prints one line per condition action
// of every button: the button id, the transitions that run it (joined by
// "+") and its action bytes in hex. With --do-actions, prints one line per
// DoAction tag: the id of the sprite holding it (0 for the movie's own
// timeline) and its action bytes in hex. With --check, reads every movie
// named and prints one line for each, "ok" or "failed: " and the reason, in
// the order given and after its number (from 0); it fails when any movie
// fails.
import { readFileSync } from "node:fs";
import { parseSwf } from "swf-parser";
import { TagType } from "swf-types";

const args = process.argv.slice(2);
if (args[0] === "--check") {
  let failed = false;
  for (const [i, file] of args.slice(1).entries()) {
    try {
      parseSwf(readFileSync(file));
      console.log(`${i} ok`);
    } catch (e) {
      failed = true;
      console.log(`${i} failed: ${String(e && e.message ? e.message : e).replace(/\s+/g, " ")}`);
    }
  }
  process.exit(failed ? 1 : 0);
}
const tagsOnly = args.includes("--tags");
const buttonActions = args.includes("--button-actions");
const doActions = args.includes("--do-actions");
const files = args.filter((a) => a !== "--tags" && a !== "--button-actions" && a !== "--do-actions");
if (files.length !== 1) {
  console.error("usage: node parse.mjs MOVIE.swf [--tags | --button-actions | --do-actions]");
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
  } else if (buttonActions) {
    const walk = (tags) => {
      for (const t of tags) {
        if (t.type === TagType.DefineButton) {
          for (const a of t.actions ?? []) {
            const when = Object.entries(a.conditions ?? {})
              .filter(([, on]) => on === true)
              .map(([name]) => name)
              .join("+");
            console.log(`${t.id} ${when || "-"} ${Buffer.from(a.actions).toString("hex") || "-"}`);
          }
        }
        if (Array.isArray(t.tags)) walk(t.tags);
      }
    };
    walk(movie.tags);
  } else if (doActions) {
    const walk = (tags, sprite) => {
      for (const t of tags) {
        if (t.type === TagType.DoAction) console.log(`${sprite} ${Buffer.from(t.actions).toString("hex") || "-"}`);
        if (Array.isArray(t.tags)) walk(t.tags, t.id);
      }
    };
    walk(movie.tags, 0);
  } else {
    console.log(JSON.stringify(movie, (key, value) => (typeof value === "bigint" ? value.toString() : value), 1));
  }
} catch (e) {
  console.error(`parse.mjs: ${e && e.message ? e.message : e}`);
  process.exit(1);
}
