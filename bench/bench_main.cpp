// One main for every benchmark file of zelqa_bench.
//
//   zelqa_bench --write-orders-reply FILE   writes the reply the decode benchmarks read (for
//                                           bench/decode_v8.js) and exits

#include "core/date_time.h"
#include "orders_reply.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <string_view>

int main(int argc, char **argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--write-orders-reply") {
        const QByteArray &bytes = bench_orders::reply();
        QFile file(QString::fromLocal8Bit(argv[2]));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? 0 : 1;
    }
    // As the client starts.
    keepStartZone();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
