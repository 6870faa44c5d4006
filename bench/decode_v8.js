// The V8 side of the decode comparison (bench/decode_vs_v8.sh): the same order reply, from
// bytes to records with the same fields, defaults and checks, timed in this process.
//
//   node bench/decode_v8.js REPLY_FILE ROUNDS   prints the median milliseconds of ROUNDS decodes
'use strict';
const fs = require('fs');

function text(o, key, fallback = '') {
    const v = o[key];
    if (v === undefined || v === null) return fallback;
    if (typeof v !== 'string') throw new Error(`expected a text at ${key}`);
    return v;
}
function optionalText(o, key) {
    const v = o[key];
    return v === undefined || v === null ? null : text(o, key);
}
function requiredId(o) {
    const v = o.id;
    if (typeof v !== 'number') throw new Error('expected a number at id');
    return Math.trunc(v);
}
function dateTime(o, key) {
    const written = optionalText(o, key);
    if (written === null) return null;
    const at = new Date(written);
    return Number.isNaN(at.getTime()) ? null : at;
}
function object(v) {
    if (v === null || typeof v !== 'object' || Array.isArray(v)) throw new Error('expected an object');
    return v;
}
function listOf(o, key, read) {
    const v = o[key];
    if (v === undefined || v === null) return [];
    if (!Array.isArray(v)) throw new Error(`expected a list at ${key}`);
    return v.map(read);
}

function payment(v) {
    const o = object(v);
    requiredId(o);
    return { amountLabel: text(o, 'amount_label'), status: text(o, 'status') };
}
function delivery(v) {
    const o = object(v);
    return {
        type: text(o, 'type', 'software'), state: text(o, 'state', 'waiting'),
        key: optionalText(o, 'key'), fileName: optionalText(o, 'file_name'),
        downloadUrl: optionalText(o, 'download_url'), expiresAt: dateTime(o, 'expires_at'),
    };
}
function order(v) {
    const o = object(v);
    return {
        id: requiredId(o), orderNumber: text(o, 'order_number'), title: text(o, 'title', 'Order'),
        plan: optionalText(o, 'plan'), amountLabel: text(o, 'amount_label'),
        status: text(o, 'status', 'pending'), canCancel: o.can_cancel === true,
        createdAgo: optionalText(o, 'created_ago'),
        paymentInstructions: optionalText(o, 'payment_instructions'),
        rejectionReason: optionalText(o, 'rejection_reason'),
        payments: listOf(o, 'payments', payment),
        delivery: o.delivery === undefined || o.delivery === null ? null : delivery(o.delivery),
        createdAt: dateTime(o, 'created_at'),
    };
}
function decode(bytes) {
    const reply = object(JSON.parse(bytes.toString('utf8')));
    if (!Array.isArray(reply.data)) throw new Error('expected a list at data');
    return { orders: reply.data.map(order), total: reply.meta ? reply.meta.total : 0 };
}

const [file, rounds] = [process.argv[2], Number(process.argv[3] || 15)];
const bytes = fs.readFileSync(file);
const times = [];
let kept = 0;
for (let i = 0; i < rounds; ++i) {
    const start = process.hrtime.bigint();
    kept += decode(bytes).orders.length;
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
}
times.sort((a, b) => a - b);
const mid = times.length >> 1;
const median = times.length % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
if (kept === 0) throw new Error('nothing decoded');
console.log(median.toFixed(1));
