#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

/// The screen that pays an order: given the order's id, its (or the tool's) title and the
/// amount label as the opener knows it. The caller shows the page on the navigator.
[[nodiscard]] QWidget *makePayOrderScreen(
    qint64 orderId, const QString &title = {}, const QString &amountLabel = {});
