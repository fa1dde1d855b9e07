#!/usr/bin/env node
// The comparison peer for the money type: break_infinity.js runs the operations of
// bench_idle_currency.cpp over the same million value pairs, and the figures go out as JSON.
//
//   node bench/peer/idle_currency_peer.js [--out FILE] [--repetitions N] [--warmups N] [--pairs N]
//                                         [--dump-text N]
//
// The pairs come from the same splitmix64 with the same seed as the C++ suite; pairs_checksum
// lets the table script confirm that both sides saw identical amounts.
'use strict';

const fs = require('fs');
const path = require('path');

const benchRoot = path.resolve(__dirname, '..');
let Decimal;
try {
    Decimal = require(path.join(benchRoot, 'node_modules', 'break_infinity.js'));
} catch (e) {
    console.error('idle_currency_peer: break_infinity.js is not installed; run `npm ci --prefix bench` (scripts/bench does)');
    process.exit(2);
}
const peerVersion = JSON.parse(
    fs.readFileSync(path.join(benchRoot, 'node_modules', 'break_infinity.js', 'package.json'), 'utf8')).version;

function parseArgs(argv) {
    const args = { out: null, repetitions: 5, warmups: 2, pairs: 1000000, dumpText: 0 };
    for (let i = 0; i < argv.length; ++i) {
        const a = argv[i];
        const value = () => {
            if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
            return argv[++i];
        };
        const count = (text) => {
            const n = Number(text);
            if (!Number.isInteger(n) || n < 0) throw new Error(`${a} needs a whole number, not "${text}"`);
            return n;
        };
        if (a === '--out') args.out = value();
        else if (a === '--repetitions') args.repetitions = Math.max(1, count(value()));
        else if (a === '--warmups') args.warmups = count(value());
        else if (a === '--pairs') args.pairs = Math.max(1, count(value()));
        else if (a === '--dump-text') args.dumpText = count(value());
        else throw new Error(`unknown argument ${a}`);
    }
    return args;
}

// --- The C++ suite's generator, step for step -----------------------------------------------

const kSeed = 20240601n;
const kHighestExp = 301n;  // exponents 0..300
const mask64 = (1n << 64n) - 1n;

function splitMix64(seed) {
    let state = seed;
    return () => {
        state = (state + 0x9E3779B97F4A7C15n) & mask64;
        let z = state;
        z = ((z ^ (z >> 30n)) * 0xBF58476D1CE4E5B9n) & mask64;
        z = ((z ^ (z >> 27n)) * 0x94D049BB133111EBn) & mask64;
        return z ^ (z >> 31n);
    };
}

// FNV-1a over the 64-bit words (mantissa bits, then exponent) of every amount in order; the C++
// suite reports the same sum in its context.
const bitsView = new DataView(new ArrayBuffer(8));
const kFnvOffset = 0xCBF29CE484222325n;
const kFnvPrime = 0x100000001B3n;
function mixWord(h, word) { return ((h ^ word) * kFnvPrime) & mask64; }

function makePairs(count) {
    const next = splitMix64(kSeed);
    const left = new Array(count);
    const right = new Array(count);
    let checksum = kFnvOffset;
    const amount = () => {
        const unit = Number(next() >> 11n) * 2 ** -53;
        const mantissa = 0.1 + 0.9 * unit;
        const exp = Number(next() % kHighestExp);
        bitsView.setFloat64(0, mantissa, true);
        checksum = mixWord(checksum, bitsView.getBigUint64(0, true));
        checksum = mixWord(checksum, BigInt(exp));
        // The library keeps a mantissa in [1, 10); it rescales (0.1..1, e) into that itself.
        return Decimal.fromMantissaExponent(mantissa, exp);
    };
    for (let i = 0; i < count; ++i) {
        left[i] = amount();
        right[i] = amount();
    }
    return { left, right, checksum: '0x' + checksum.toString(16).padStart(16, '0') };
}

// --- The balance label, as ToShortStringRound(true) makes it ---------------------------------
// Below 1000 the amount prints whole; above, the mantissa is shifted into 1..999 for an exponent
// that is a multiple of three, printed with up to two decimals, and given the short suffix.

const kPowers = [1, 10, 100];
const kFirstLettered = 15;
const kGroupSpan = 26 * 3;
const kLastLettered = kFirstLettered + 6 * kGroupSpan - 3;

function shortSuffix(n) {
    switch (n) {
        case 3: return 'K';
        case 6: return 'M';
        case 9: return 'B';
        case 12: return 'T';
        default: break;
    }
    if (n >= kFirstLettered && n <= kLastLettered) {
        const group = Math.floor((n - kFirstLettered) / kGroupSpan);
        const first = kFirstLettered + group * kGroupSpan;
        return String.fromCharCode(97 + group, 97 + Math.floor((n - first) / 3));
    }
    if (n >= kLastLettered + 3) return '+e' + n;
    return '';
}

function shortStringRound(d) {
    if (d.e < 3) return d.toFixed(0);
    const rest = d.e % 3;
    let text = (d.m * kPowers[rest]).toFixed(2);
    // "#.##" drops trailing zeros of the decimals, and the point with them.
    if (text.endsWith('00')) text = text.slice(0, -3);
    else if (text.endsWith('0')) text = text.slice(0, -1);
    return text + shortSuffix(d.e - rest);
}

// --- Timing -----------------------------------------------------------------------------------

// One loop per operation, each its own function, so every call site in a loop sees one target
// and the JIT can inline the library's method into it.
const operations = [
    {
        // The floor: read both amounts and add their mantissas.
        name: 'read', ours: 'BM_ReadPairs',
        loop(left, right) {
            let sink = 0;
            for (let i = 0; i < left.length; ++i) sink += left[i].m + right[i].m;
            return sink;
        },
    },
    {
        name: 'add', ours: 'BM_Add',
        loop(left, right) {
            let sink = 0;
            for (let i = 0; i < left.length; ++i) sink += left[i].add(right[i]).e;
            return sink;
        },
    },
    {
        name: 'sub', ours: 'BM_Subtract',
        loop(left, right) {
            let sink = 0;
            for (let i = 0; i < left.length; ++i) sink += left[i].sub(right[i]).e;
            return sink;
        },
    },
    {
        name: 'mul', ours: 'BM_Multiply',
        loop(left, right) {
            let sink = 0;
            for (let i = 0; i < left.length; ++i) sink += left[i].mul(right[i]).e;
            return sink;
        },
    },
    {
        name: 'cmp', ours: 'BM_Compare',
        loop(left, right) {
            let sink = 0;
            for (let i = 0; i < left.length; ++i) sink += left[i].cmp(right[i]);
            return sink;
        },
    },
    {
        name: 'short_text', ours: 'BM_ToShortStringRound',
        loop(left) {
            let sink = 0;
            for (let i = 0; i < left.length; ++i) sink += shortStringRound(left[i]).length;
            return sink;
        },
    },
];

function timeOnce(operation, left, right) {
    const start = process.hrtime.bigint();
    const sink = operation.loop(left, right);
    const elapsed = process.hrtime.bigint() - start;
    return { ns: Number(elapsed), sink };
}

function median(values) {
    const s = [...values].sort((x, y) => x - y);
    const mid = s.length >> 1;
    return s.length % 2 ? s[mid] : (s[mid - 1] + s[mid]) / 2;
}

function main() {
    let args;
    try {
        args = parseArgs(process.argv.slice(2));
    } catch (e) {
        console.error('idle_currency_peer: ' + e.message);
        process.exit(2);
    }
    const { left, right, checksum } = makePairs(args.pairs);

    if (args.dumpText > 0) {
        for (let i = 0; i < Math.min(args.dumpText, left.length); ++i) console.log(shortStringRound(left[i]));
        return;
    }

    const results = [];
    let sinkAll = 0;
    for (const operation of operations) {
        for (let w = 0; w < args.warmups; ++w) sinkAll += timeOnce(operation, left, right).sink;
        const perOp = [];
        for (let r = 0; r < args.repetitions; ++r) {
            const { ns, sink } = timeOnce(operation, left, right);
            sinkAll += sink;
            perOp.push(ns / left.length);
        }
        results.push({
            name: operation.name,
            ours: operation.ours,
            ns_per_op_median: median(perOp),
            ns_per_op_min: Math.min(...perOp),
            ns_per_op_runs: perOp,
        });
        console.error(`${operation.name.padEnd(12)} ${Math.min(...perOp).toFixed(1).padStart(8)} ns/op fastest, ` +
                      `${median(perOp).toFixed(1).padStart(8)} median of ${perOp.length}`);
    }

    const report = {
        peer: 'break_infinity.js',
        peer_version: peerVersion,
        node: process.version,
        pairs: left.length,
        pairs_checksum: checksum,
        repetitions: args.repetitions,
        warmups: args.warmups,
        operations: results,
        sink: Number.isFinite(sinkAll) ? sinkAll : String(sinkAll),
    };
    const text = JSON.stringify(report, null, 2) + '\n';
    if (args.out) fs.writeFileSync(args.out, text);
    else process.stdout.write(text);
}

main();
