// Building and tokenizing separated records, the hot path of list entries,
// settings values and support-file lines.

#include "base/text/CDorSubStr.h"
#include "base/text/RecordFields.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Fields as the library writes them: short names, numbers, now and then an escape.
const char16_t* const kFields[] = { u"Raum 1.02", u"21.5", u"Heizk\u00F6rper", u"", u"a:b", u"Zeile\r\n2", u"1234" };

// Cycles through the seven sample texts, so 16 fields are the whole list twice and then its first
// two. The separator is set by AddInit before the first Add, and AddEnd puts the finished text
// into record.
CString makeRecord(int fields)
{
    CDorSubStr sub;
    sub.AddInit(u':');
    for (int i = 0; i < fields; ++i)
        sub.Add(kFields[i % std::size(kFields)]);
    CString record;
    sub.AddEnd(record);
    return record;
}

void BM_BuildRecord(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    // Declared outside the loop because its length is needed for the byte count after the last
    // pass.
    CString record;
    for (auto _ : state) {
        CDorSubStr sub;
        sub.AddInit(u':');
        for (int i = 0; i < fields; ++i)
            sub.Add(kFields[i % std::size(kFields)]);
        sub.AddEnd(record);
        benchmark::DoNotOptimize(record.GetString());
    }
    state.SetItemsProcessed(state.iterations() * fields);
    // The length counts UTF-16 units of two bytes each. Each pass builds the same record, so the
    // last one stands for all. The 64-bit iteration count comes first, which keeps the product
    // from being computed in int.
    state.SetBytesProcessed(state.iterations() * record.GetLength() * 2);
}
BENCHMARK(BM_BuildRecord)->Arg(16)->Arg(1 << 20);

// Adds an integer and a double in each step: i = 3 gives the fields 3 and 0.75. The item count is
// therefore doubled, and the argument 1 << 19 yields 1 << 20 fields, as many as the large text
// record has.
void BM_BuildRecordNumbers(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    CString record;
    for (auto _ : state) {
        CDorSubStr sub;
        sub.AddInit(u';');
        for (int i = 0; i < fields; ++i) {
            double v = i * 0.25;
            sub.Add(i);
            sub.Add(v);
        }
        sub.AddEnd(record);
        benchmark::DoNotOptimize(record.GetString());
    }
    state.SetItemsProcessed(state.iterations() * fields * 2);
}
BENCHMARK(BM_BuildRecordNumbers)->Arg(1 << 19);

void BM_TokenizeRecord(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    const CString record = makeRecord(fields);
    CString token;
    for (auto _ : state) {
        // The reader moves forward as Get is called, so each pass needs a fresh one set on the
        // whole record.
        CDorSubStr sub;
        sub.Init(record, u':');
        while (sub.Get(token))
            benchmark::DoNotOptimize(token.GetString());
    }
    // Counts the fields put in, not the tokens read, so the rate holds only while Get returns one
    // token per field added.
    state.SetItemsProcessed(state.iterations() * fields);
    state.SetBytesProcessed(state.iterations() * record.GetLength() * 2);
}
BENCHMARK(BM_TokenizeRecord)->Arg(16)->Arg(1 << 20);

void BM_TokenizeNumbers(benchmark::State& state)
{
    CDorSubStr builder;
    builder.AddInit(u';');
    const int fields = 1 << 20;
    // The values are quarters from 0 to 262143.75, which a double holds exactly.
    for (int i = 0; i < fields; ++i) {
        double v = i * 0.25;
        builder.Add(v);
    }
    CString record;
    builder.AddEnd(record);
    for (auto _ : state) {
        CDorSubStr sub;
        sub.Init(record, u';');
        double v = 0;
        while (sub.Get(v))
            benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(BM_TokenizeNumbers);

void BM_GetNthToken(benchmark::State& state)
{
    const CString record = makeRecord(20);
    for (auto _ : state)
        benchmark::DoNotOptimize(getNthToken(record, 15, u':'));
}
BENCHMARK(BM_GetNthToken);

void BM_ReplaceNthToken(benchmark::State& state)
{
    const CString original = makeRecord(20);
    for (auto _ : state) {
        // Each pass starts from an unchanged copy, so replacements do not build on one another;
        // the copying is part of the measured time.
        CString record = original;
        replaceNthToken(record, 7, u':', u"neu");
        benchmark::DoNotOptimize(record.GetString());
    }
}
BENCHMARK(BM_ReplaceNthToken);

} // namespace
