#pragma once
// Precompiled for the test executables: the library's set plus what every test includes.
#include <QCoro/QCoroTask>
#include <QFloat16>
#include <QObject>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>
