#!/usr/bin/env node
// Writes the media library's message schema as .proto files, read from the message types that
// its JavaScript package ships (one .proto per *_pb.js file, nested types kept nested).
//
//   node proto_from_js.js <folder holding node_modules> <output folder>
'use strict';

const fs = require('fs');
const path = require('path');

const [nodeRoot, outDir] = process.argv.slice(2);
if (!nodeRoot || !outDir) {
    console.error('usage: proto_from_js.js <folder holding node_modules> <output folder>');
    process.exit(2);
}
const requireFrom = (name) => require(require.resolve(name, { paths: [nodeRoot] }));
const { proto2 } = requireFrom('@bufbuild/protobuf');
const protoDir = path.dirname(
    require.resolve('@livekit/rtc-ffi-bindings/proto/ffi_pb.js', { paths: [nodeRoot] }));

const PACKAGE = 'livekit.proto';
const SCALARS = {
    1: 'double', 2: 'float', 3: 'int64', 4: 'uint64', 5: 'int32', 6: 'fixed64', 7: 'fixed32',
    8: 'bool', 9: 'string', 12: 'bytes', 13: 'uint32', 15: 'sfixed32', 16: 'sfixed64',
    17: 'sint32', 18: 'sint64',
};

// typeName -> { kind: 'message' | 'enum', type, file }
const types = new Map();

function fileOf(jsFile) {
    const text = fs.readFileSync(jsFile, 'utf8');
    const match = /@generated from file (\S+\.proto)/.exec(text);
    if (!match) throw new Error(`${jsFile}: no source file name`);
    return match[1];
}

function remember(typeName, kind, type, file) {
    const known = types.get(typeName);
    if (known && known.file !== file) throw new Error(`${typeName} in ${known.file} and ${file}`);
    if (!known) types.set(typeName, { kind, type, file });
}

for (const js of fs.readdirSync(protoDir).filter((f) => f.endsWith('_pb.js')).sort()) {
    const file = fileOf(path.join(protoDir, js));
    const exported = require(path.join(protoDir, js));
    for (const value of Object.values(exported)) {
        if (value && typeof value.typeName === 'string' && value.fields) {
            remember(value.typeName, 'message', value, file);
        } else if (value && typeof value === 'object') {
            let enumType;
            try { enumType = proto2.getEnumType(value); } catch { continue; }
            remember(enumType.typeName, 'enum', enumType, file);
        }
    }
}

function localName(typeName) {
    if (!typeName.startsWith(PACKAGE + '.')) throw new Error(`foreign type ${typeName}`);
    return typeName.slice(PACKAGE.length + 1);
}

function parentOf(typeName) {
    const name = localName(typeName);
    const dot = name.lastIndexOf('.');
    return dot < 0 ? null : `${PACKAGE}.${name.slice(0, dot)}`;
}

function typeRef(typeName, from, imports) {
    const target = types.get(typeName);
    if (!target) throw new Error(`unknown type ${typeName}`);
    if (target.file !== from) imports.add(target.file);
    return '.' + typeName;
}

function scalarDefault(value, scalar) {
    if (scalar === 9) return JSON.stringify(value);
    if (scalar === 12) {
        return '"' + Array.from(value, (b) => '\\' + b.toString(8).padStart(3, '0')).join('') + '"';
    }
    if (scalar === 1 || scalar === 2) {
        if (Number.isNaN(value)) return 'nan';
        if (value === Infinity) return 'inf';
        if (value === -Infinity) return '-inf';
    }
    return String(value);
}

function fieldLine(field, file, imports) {
    let type;
    if (field.kind === 'scalar') type = SCALARS[field.T];
    else if (field.kind === 'enum' || field.kind === 'message') type = typeRef(field.T.typeName, file, imports);
    else if (field.kind === 'map') {
        const value = field.V.kind === 'scalar' ? SCALARS[field.V.T] : typeRef(field.V.T.typeName, file, imports);
        type = `map<${SCALARS[field.K]}, ${value}>`;
    }
    if (!type) throw new Error(`field ${field.name}: kind ${field.kind} type ${field.T}`);
    if (field.delimited) throw new Error(`field ${field.name}: groups are not supported`);

    let label = '';
    if (field.kind !== 'map' && !field.oneof) {
        label = field.repeated ? 'repeated ' : field.req ? 'required ' : 'optional ';
    }
    const options = [];
    if (field.repeated && field.packed) options.push('packed = true');
    if (field.default !== undefined) {
        if (field.kind === 'enum') {
            const value = field.T.values.find((v) => v.no === field.default);
            options.push(`default = ${value.name}`);
        } else {
            options.push(`default = ${scalarDefault(field.default, field.T)}`);
        }
    }
    const suffix = options.length ? ` [${options.join(', ')}]` : '';
    return `${label}${type} ${field.name} = ${field.no}${suffix};`;
}

function enumText(enumType, indent) {
    const pad = ' '.repeat(indent);
    const lines = [`${pad}enum ${localName(enumType.typeName).split('.').pop()} {`];
    const numbers = new Set();
    for (const value of enumType.values) {
        if (numbers.has(value.no)) lines.splice(1, 0, `${pad}  option allow_alias = true;`);
        numbers.add(value.no);
        lines.push(`${pad}  ${value.name} = ${value.no};`);
    }
    lines.push(`${pad}}`);
    return lines.join('\n');
}

function messageText(typeName, file, imports, indent) {
    const { type } = types.get(typeName);
    const pad = ' '.repeat(indent);
    const lines = [`${pad}message ${localName(typeName).split('.').pop()} {`];
    for (const [childName, child] of types) {
        if (parentOf(childName) !== typeName) continue;
        lines.push(child.kind === 'enum'
            ? enumText(child.type, indent + 2)
            : messageText(childName, file, imports, indent + 2));
    }
    const oneofs = new Map();
    for (const field of type.fields.list()) {
        if (field.oneof) {
            if (!oneofs.has(field.oneof.name)) {
                oneofs.set(field.oneof.name, []);
                lines.push({ oneof: field.oneof.name });
            }
            oneofs.get(field.oneof.name).push(field);
        } else {
            lines.push(`${pad}  ${fieldLine(field, file, imports)}`);
        }
    }
    return lines.map((line) => {
        if (typeof line === 'string') return line;
        const body = oneofs.get(line.oneof).map((f) => `${pad}    ${fieldLine(f, file, imports)}`);
        return [`${pad}  oneof ${line.oneof} {`, ...body, `${pad}  }`].join('\n');
    }).concat(`${pad}}`).join('\n');
}

// Nested types may only be reached through their parent; a parent that was not exported
// would leave them out.
for (const typeName of types.keys()) {
    const parent = parentOf(typeName);
    if (parent && !types.has(parent)) throw new Error(`${typeName}: parent not found`);
}

const files = new Set([...types.values()].map((t) => t.file));
fs.mkdirSync(outDir, { recursive: true });
for (const file of [...files].sort()) {
    const imports = new Set();
    const bodies = [];
    for (const [typeName, entry] of types) {
        if (entry.file !== file || parentOf(typeName)) continue;
        bodies.push(entry.kind === 'enum'
            ? enumText(entry.type, 0)
            : messageText(typeName, file, imports, 0));
    }
    const head = [
        '// Generated from the media library\'s JavaScript message types; do not edit.',
        'syntax = "proto2";',
        `package ${PACKAGE};`,
        // Messages carry handles and pointers, never media: small code beats fast code here.
        'option optimize_for = CODE_SIZE;',
        ...[...imports].sort().map((i) => `import "${i}";`),
    ];
    const text = head.join('\n') + '\n\n' + bodies.join('\n\n') + '\n';
    const target = path.join(outDir, file);
    // Leave an unchanged file untouched so that nothing downstream rebuilds.
    if (!fs.existsSync(target) || fs.readFileSync(target, 'utf8') !== text) fs.writeFileSync(target, text);
}
console.log([...files].sort().join(';'));
