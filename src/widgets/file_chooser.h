#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

/// Asks for one existing local file in a dialog over `anywhere`'s window, named `objectName`
/// (tests find it by the name); `hidePatterns` shows only the filter's name, for a long list of
/// patterns; an empty filter offers every file. The file's path; empty when cancelled or when
/// the window went.
QCoro::Task<QString> chooseLocalFile(QWidget *anywhere, QString title, QString nameFilter,
    QString objectName, bool hidePatterns = false);
