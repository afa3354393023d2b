// The benchmarks' main: the heap is set before anything runs, so a time does not
// depend on what ran before it. glibc gives memory back to the system when the top of
// the heap is free (the trim threshold) and maps large blocks apart (the mmap
// threshold, which also moves itself up as blocks are freed); both make one
// program's times swing by several times between runs.

#include <benchmark/benchmark.h>

#include <malloc.h>

int main(int argc, char** argv)
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
