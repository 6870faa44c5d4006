#pragma once
// Precompiled for the test executables: the library's set plus what every test includes.
#include <QFloat16>
#include <QObject>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
