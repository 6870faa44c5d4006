#pragma once

#include "core/api_exception.h"
#include "support/run_task.h"

#include <QCoro/QCoroTask>
#include <QTest>
#include <functional>
#include <stdexcept>

/// What every table of contract rows needs around its rows.
namespace contract_rows {

/// The error reply a call is expected to end in.
template<typename T>
ApiException apiError(QCoro::Task<T> task)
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

} // namespace contract_rows
