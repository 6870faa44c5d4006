#pragma once

#include "core/api_exception.h"
#include "support/run_task.h"

#include <QCoro/QCoroTask>
#include <QTest>
#include <cstddef>
#include <functional>
#include <stdexcept>

/// What every table of contract rows needs around its rows.
namespace contract_rows {

/// The error reply a call is expected to end in.
template <typename T> ApiException apiError(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const ApiException &error) {
        return error;
    }
    throw std::runtime_error("the call succeeded where an error reply was expected");
}

/// Runs one row; an error reply or any other failure fails the row, saying what it was.
inline void run(const std::function<void()> &row)
{
    try {
        row();
    } catch (const ApiException &error) {
        QFAIL(qPrintable(QStringLiteral("ApiException %1: %2")
                             .arg(error.statusCode().value_or(0))
                             .arg(error.message())));
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
}

/// One named row of a table; `run` checks one call against the session `S` the table shares.
template <typename S> struct Row
{
    const char *name;
    void (*run)(S &);
};

/// The data rows of a table, one per entry, named after it; `runRow` finds its entry by them.
template <typename R, std::size_t N> void addRows(const R (&rows)[N])
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < N; ++i) {
        QTest::newRow(rows[i].name) << int(i);
    }
}

/// Runs the entry of the current data row against `session`.
template <typename R, std::size_t N, typename S> void runRow(const R (&rows)[N], S &session)
{
    QFETCH(int, index);
    run([&] { rows[index].run(session); });
}

} // namespace contract_rows
