// The worked example as an agent meets it: the protocol's own SDK client starts it with
// QUIB_MCP=1, initializes, lists the tools (each input schema compiled by Ajv in strict
// mode), calls every tool with a valid call made from its schema, calls with the calls
// made back from the suite's records, and makes the mistakes agents make.
//
//   node client_test.mjs QUIB TOOLS_JSON CALLS_JSONL
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import Ajv2020 from "ajv/dist/2020.js";

const [quib, toolsFile, callsFile] = process.argv.slice(2);
// How many random calls of each tool the agreement property makes.
const QUIB_RANDOM_CALLS = Number(process.env.QUIB_RANDOM_CALLS ?? 80);
const committed = JSON.parse(readFileSync(toolsFile, "utf8"));
const madeBack = readFileSync(callsFile, "utf8").split("\n").filter((l) => l).map((l) => JSON.parse(l));

async function connected() {
  const client = new Client({ name: "quib-client-test", version: "1.0.0" });
  const env = { ...process.env, QUIB_MCP: "1" };
  await client.connect(new StdioClientTransport({ command: quib, args: [], env, stderr: "inherit" }));
  return client;
}

/// A valid call of every property, of two kept apart the first only.
function fullCall(schema) {
  const apart = (schema.allOf ?? []).filter((r) => r.not).map((r) => r.not.required[1]);
  const call = {};
  for (const [id, p] of Object.entries(schema.properties)) {
    if (apart.includes(id)) continue;
    if (p.type === "boolean") call[id] = true;
    else if (p.type === "integer") call[id] = 42;
    else if (p.type === "array") call[id] = ["-a", "b c"];
    else call[id] = `-${id}`;
  }
  return call;
}

test("an agent lists quib's tools and calls each of them", async () => {
  const client = await connected();
  try {
    assert.equal(client.getServerVersion().name, "quib");
    assert.deepEqual(client.getServerCapabilities().tools, { listChanged: false });
    const { tools } = await client.listTools();
    assert.deepEqual(tools, committed);
    const ajv = new Ajv2020({ strict: true, allErrors: true });
    const validators = new Map(tools.map((t) => [t.name, ajv.compile(t.inputSchema)]));
    for (const tool of tools) {
      const call = fullCall(tool.inputSchema);
      const valid = validators.get(tool.name);
      assert.ok(valid(call), `${tool.name}: ${JSON.stringify(valid.errors)}`);
      const result = await client.callTool({ name: tool.name, arguments: call });
      assert.equal(result.isError, false, `${tool.name}: ${result.content[0].text}`);
      assert.ok(Array.isArray(result.structuredContent.args), tool.name);
      assert.equal(result.content[0].type, "text");
    }
    // The call made back from each record validates and is judged as the same words.
    assert.ok(madeBack.length > 0);
    for (const { tool, arguments: args, words } of madeBack) {
      const valid = validators.get(tool);
      assert.ok(valid(args), `${tool} ${JSON.stringify(args)}: ${JSON.stringify(valid.errors)}`);
      const result = await client.callTool({ name: tool, arguments: args });
      assert.equal(result.isError, false, result.content[0].text);
      assert.deepEqual(result.structuredContent.args, words.slice(1));
    }
    await client.ping();
  } finally {
    await client.close();
  }
});

// Random calls, a fixed seed: a value of each kind a property may be given, right or wrong
// for it, near its bounds, hyphens, empty text, and now and then a property no tool has.
function* randomCalls(tool, count, seed) {
  let state = seed;
  const next = (n) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state % n;
  };
  const pool = [
    "x", "-x", "--", "-", "", "=", "a\nb", "--reply-to=x", "é 日本",
    0, 7, 1.5, -1, 4294967295, 4294967296, true, false, null, [], ["a", "-b"], [1], {},
  ];
  for (let k = 0; k < count; k++) {
    const call = {};
    for (const id of Object.keys(tool.inputSchema.properties)) {
      if (next(2) === 0) call[id] = pool[next(pool.length)];
    }
    if (next(10) === 0) call.zz = "x";
    yield call;
  }
}

test("a call is accepted exactly when its schema accepts it", async () => {
  const client = await connected();
  try {
    const { tools } = await client.listTools();
    const ajv = new Ajv2020({ strict: true });
    let accepted = 0;
    let refused = 0;
    for (const [t, tool] of tools.entries()) {
      const valid = ajv.compile(tool.inputSchema);
      for (const call of randomCalls(tool, QUIB_RANDOM_CALLS, t + 1)) {
        const result = await client.callTool({ name: tool.name, arguments: call });
        const schemaSays = valid(call);
        // The example itself refuses a perch id it cannot store, after the parse: that
        // refusal is the program's, which no schema of the grammar says.
        if (schemaSays && result.isError && result.structuredContent.message.includes("invalid perch id")) continue;
        assert.equal(result.isError, !schemaSays,
                     `${tool.name} ${JSON.stringify(call)}: the schema says ${schemaSays}, the server ${result.content[0].text}`);
        if (schemaSays) accepted++;
        else refused++;
      }
    }
    // Both sides of the property were met.
    assert.ok(accepted > 0 && refused > 0, `${accepted} accepted, ${refused} refused`);
  } finally {
    await client.close();
  }
});

test("an agent's mistakes come back as results it can act on", async () => {
  const client = await connected();
  const ajv = new Ajv2020({ strict: true });
  try {
    const { tools } = await client.listTools();
    const schemaOf = (name) => ajv.compile(tools.find((t) => t.name === name).inputSchema);
    const rows = [
      { name: "sned", arguments: { target: "lead" }, kind: "UnknownTool", property: null, suggestions: ["send"] },
      { name: "send", arguments: { target: "lead", "reply-to": "x" }, kind: "UnknownProperty", property: "reply-to",
        suggestions: ["reply_to"] },
      { name: "live_start", arguments: { id: "w", period: "600" }, kind: "InvalidType", property: "period",
        suggestions: [] },
      { name: "send", arguments: { from: "me" }, kind: "MissingRequiredArgument", property: "target",
        suggestions: [] },
      { name: "list", arguments: { all: true, offline: true }, kind: "ArgumentConflict", property: "offline",
        suggestions: [] },
      { name: "hook-check", arguments: {}, kind: "UnknownTool", property: null, suggestions: [] },
    ];
    for (const row of rows) {
      const result = await client.callTool({ name: row.name, arguments: row.arguments });
      assert.equal(result.isError, true, row.name);
      const refusal = result.structuredContent;
      assert.deepEqual(JSON.parse(result.content[0].text), refusal);
      assert.equal(refusal.kind, row.kind, JSON.stringify(refusal));
      assert.equal(refusal.property, row.property);
      assert.deepEqual(refusal.suggestions, row.suggestions);
      // What the schema can say, it says too: the parser and the schema refuse alike.
      if (tools.some((t) => t.name === row.name)) assert.equal(schemaOf(row.name)(row.arguments), false, row.name);
    }
  } finally {
    await client.close();
  }
});
