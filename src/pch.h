#pragma once
// Precompiled for the library: only what nearly every file includes. Angle brackets throughout,
// so the generated header is byte-identical in every checkout and ccache can share it.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
