#!/usr/bin/env bash
# Quick checks of the sources that the compiler cannot make: run by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

# String builders (%) only on the named hot paths, each into a named QString: a builder returned
# from a lambda or an auto function refers to temporaries that are already gone.
allowed=(src/core/api_client.cpp src/theme/icons.cpp)
found=$(grep -rl --include='*.cpp' --include='*.h' '#include <QStringBuilder>' src tests fuzz bench || true)
for file in $found; do
    if [[ ! " ${allowed[*]} " == *" $file "* ]]; then
        echo "check_sources: $file includes <QStringBuilder>; build the string with + instead" >&2
        exit 1
    fi
done
if grep -rn --include='CMakeLists.txt' --include='*.cmake' 'QT_USE_QSTRINGBUILDER' . \
    --exclude-dir='build*' >&2; then
    echo "check_sources: QT_USE_QSTRINGBUILDER turns every + into a builder" >&2
    exit 1
fi

# Every source is as .clang-format writes it.
unformatted=$(git ls-files '*.cpp' '*.h' | xargs -P"$(nproc)" -n 40 clang-format --dry-run 2>&1 |
    grep 'warning: code should be clang-formatted' | cut -d: -f1 | sort -u || true)
if [[ -n $unformatted ]]; then
    echo "check_sources: not formatted (run clang-format -i on them):" >&2
    echo "$unformatted" >&2
    exit 1
fi
