#pragma once

#include <QString>

/// The credential helper built beside this build's client.
QString credentialHelperPath();
