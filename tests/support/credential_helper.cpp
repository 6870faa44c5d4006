/*
 * Returns a path fixed at compile time by the ZELQA_CREDENTIAL_HELPER macro.
 */
#include "support/credential_helper.h"

QString credentialHelperPath()
{
    return QStringLiteral(ZELQA_CREDENTIAL_HELPER);
}
