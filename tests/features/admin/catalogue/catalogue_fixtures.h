/*
 * Supplies the request paths, a sample product record and small helpers for the catalogue tests.
 * The ids in the record, 7 for the product and 31 for its plan, are the ones in the paths, so
 * change them together. The helpers stand in for a user's choice in a dropdown and for a server's
 * answer to a write.
 */
#pragma once

#include "core/json.h"
#include "features/admin/admin_form_fields.h"
#include "support/fake_server.h"

#include <nlohmann/json.hpp>

// Lets QVariant and Qt Test data columns carry ordered JSON values.
Q_DECLARE_METATYPE(nlohmann::ordered_json)

#include <QTest>

namespace catalogue_paths {
const QString kProducts = QStringLiteral("/admin/catalogue/products");
const QString kProductPath = QStringLiteral("/admin/catalogue/products/7");
const QString kPlanPath = QStringLiteral("/admin/catalogue/plans/31");
const QString kNewPlanPath = QStringLiteral("/admin/catalogue/products/7/plans");
const QString kFilePath = QStringLiteral("/admin/catalogue/products/7/software-file");
} // namespace catalogue_paths

using namespace catalogue_paths;

/// A stored software product with a file, one plan and no picture.
inline Json storedProduct()
{
    return { { "id", 7 }, { "name", "Writer Pro" }, { "description", "Drafts" },
        { "features", { "Fast", "Private" } }, { "price", 15000 }, { "type", "software" },
        { "status", "published" }, { "is_featured", true }, { "software_version", "2.1" },
        { "software_key", "KEY-1" },
        { "software_file", { { "has_file", true }, { "name", "writer.zip" } } },
        { "plans",
            { { { "id", 31 }, { "name", "Monthly" }, { "duration_type", "days" },
                { "duration_days", 30 }, { "duration_label", "30 days" }, { "price", 5000 },
                { "price_label", "TZS 5,000" }, { "status", "active" } } } } };
}

/// Picks `word` in `box` as a click would.
inline void choose(StatusDropdown *box, const QString &word)
{
    const int index = box->findData(word);
    // A failed check returns from this helper only, so the calling test runs on with the box
    // unchanged.
    QVERIFY2(index >= 0, qPrintable(word));
    box->setCurrentIndex(index);
    // setCurrentIndex doesn't emit activated, which Qt keeps for user choices, so it is sent by
    // hand.
    Q_EMIT box->activated(index);
}

inline FakeReply written()
{
    return FakeReply::json({ { "message", "Saved." } });
}
