// The reference for the chord recognition benchmark: times tonal's Chord.detect over the same
// 1,000 seeded note sets as recogniseSeededTable in bench/MusicTheory/ChordsDataBench.cpp.
//
//   npm install --prefix /tmp/tonal tonal
//   NODE_PATH=/tmp/tonal/node_modules node tools/chordbench/tonal_detect.js
const { Chord } = require("tonal");

const names = ["C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"];

// The benchmark's generator: 3-7 distinct MIDI notes between 36 and 83, ascending.
function seededNoteSets() {
    let seed = 20261219;
    const next = () => {
        seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0;
        return seed >>> 8;
    };
    const sets = [];
    for (let i = 0; i < 1000; ++i) {
        const size = 3 + next() % 5;
        const notes = [];
        while (notes.length < size) {
            const note = 36 + next() % 48;
            if (!notes.includes(note))
                notes.push(note);
        }
        sets.push(notes.sort((a, b) => a - b));
    }
    return sets;
}

// The bass first, as the first MIDI note counts as the bass in the benchmark.
const sets = seededNoteSets().map(notes => notes.map(note => names[note % 12]));
const detectAll = () => sets.reduce((found, notes) => found + Chord.detect(notes).length, 0);

for (let warmUp = 0; warmUp < 20; ++warmUp)
    detectAll();

const rounds = 200;
let best = Infinity;
for (let run = 0; run < 5; ++run) {
    const start = process.hrtime.bigint();
    for (let round = 0; round < rounds; ++round)
        detectAll();
    best = Math.min(best, Number(process.hrtime.bigint() - start) / (rounds * sets.length));
}
console.log(`tonal Chord.detect: ${(best / 1000).toFixed(2)} us per set, best of 5 runs over ${sets.length} sets`);
