// Decodes raw AVM1 action bytes with avm1-parser and checks their structure.
//   node avm1.mjs [--strings] ACTIONS.bin...
// Every byte must belong to a known action, and every branch target, function
// body end and with-block end must fall on an action boundary (or the end).
// Prints one action name a line, with --strings followed by a blank and the
// JSON array of the strings the action carries (a GetUrl's address and
// target, a Push's string values) when it carries any, and a GetUrl2 by
// "method=" and the way it sends the movie's variables as this parser reads
// its flags (None, Get or Post); every string must be UTF-8. Exits 1 on a failed check, 2 on bad arguments. Several files are
// checked each on its own, in one run: each listing and its problems follow
// a line "== N" (N counting from 0).
import { readFileSync } from "node:fs";
import { Avm1Parser, parseCfg } from "avm1-parser";
import { ActionType } from "avm1-types/action-type";
import { GetUrl2Method } from "avm1-types/get-url2-method";

const strings = process.argv.includes("--strings");
const files = process.argv.slice(2).filter((a) => a !== "--strings");
if (files.length === 0) {
  console.error("usage: node avm1.mjs [--strings] ACTIONS.bin...");
  process.exit(2);
}

// Prints the names of the actions in bytes; returns what is wrong with them.
function check(bytes) {
  const problems = [];
  const starts = new Set();
  // [what, position] pairs that must land on a boundary.
  const landings = [];
  const parser = new Avm1Parser(bytes);
  while (parser.getBytePos() < bytes.length) {
    const start = parser.getBytePos();
    starts.add(start);
    let action;
    try {
      action = parser.readNext();
    } catch (e) {
      problems.push(`undecodable action at ${start}: ${e && e.message ? e.message : e}`);
      break;
    }
    const end = parser.getBytePos();
    const name = ActionType[action.action] ?? `Action${action.action}`;
    const carried =
      action.action === ActionType.Push
        ? action.values.filter((v) => typeof v.value === "string").map((v) => v.value)
        : Object.values(action).filter((v) => typeof v === "string");
    if (strings && action.action === ActionType.GetUrl2) console.log(`${name} method=${GetUrl2Method[action.method]}`);
    else console.log(strings && carried.length > 0 ? `${name} ${JSON.stringify(carried)}` : name);
    if (action.action === ActionType.Raw || action.action === ActionType.Error) {
      problems.push(`unknown action 0x${(action.code ?? 0).toString(16)} at ${start}`);
    } else if (action.action === ActionType.End) {
      problems.push(`end-of-actions byte inside the code at ${start}`);
    } else if (action.action === ActionType.If || action.action === ActionType.Jump) {
      landings.push([`${name} at ${start}`, end + action.offset]);
    } else if (action.action === ActionType.DefineFunction || action.action === ActionType.DefineFunction2) {
      landings.push([`function body from ${end}`, end + action.bodySize]);
    } else if (action.action === ActionType.With) {
      landings.push([`with block from ${end}`, end + (action.size ?? action.bodySize ?? 0)]);
    }
  }
  for (const [what, target] of landings) {
    if (target !== bytes.length && !starts.has(target)) problems.push(`${what} lands at ${target}, inside an action`);
  }
  if (problems.length === 0) {
    try {
      parseCfg(bytes);
    } catch (e) {
      problems.push(`no control-flow graph: ${e && e.message ? e.message : e}`);
    }
  }
  return problems;
}

let failed = false;
for (const [i, file] of files.entries()) {
  if (files.length > 1) console.log(`== ${i}`);
  const problems = check(new Uint8Array(readFileSync(file)));
  for (const p of problems) console.log(`avm1.mjs: ${p}`);
  failed ||= problems.length > 0;
}
process.exit(failed ? 1 : 0);
