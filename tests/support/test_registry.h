#pragma once

#include <QObject>
#include <functional>
#include <memory>

/// Registers a QTest class with the area's test executable; the shared main runs them all.
namespace testing_registry {
using Factory = std::function<std::unique_ptr<QObject>()>;
int add(const char *name, Factory factory);
int runAll(int argc, char **argv);
} // namespace testing_registry

#define ZELQA_TEST(Class)                                                                          \
    static const int zelqa_registered_##Class                                                      \
        = testing_registry::add(#Class, [] { return std::unique_ptr<QObject>(new Class); })
