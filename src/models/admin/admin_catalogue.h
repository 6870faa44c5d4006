#pragma once

// The admin catalogue's records: products with their plans, research tools and scholarships,
// each as a list row and as one item. Parse rules: "id" must be a number (a real is
// truncated); a text key may be missing or null but any other type fails; counts are
// truncated; a boolean is true only for JSON true; a list key must hold a list.

#include "core/json_fwd.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

/// One row of the product list.
struct CatProduct
{
    qint64 id = 0;
    QString name;
    /// "subscription" or "software".
    QString type = QStringLiteral("subscription");
    /// The server's formatted price.
    QString priceLabel;
    /// "draft", "published" or "archived".
    QString status = QStringLiteral("draft");
    qint64 plansCount = 0;
    qint64 ordersCount = 0;
    bool isFeatured = false;

    [[nodiscard]] static CatProduct fromJson(JsonView json);

    friend bool operator==(const CatProduct &, const CatProduct &) = default;
};

/// One priced way to buy a product.
struct CatPlan
{
    qint64 id = 0;
    QString name;
    std::optional<QString> description;
    /// "days" or "lifetime".
    QString durationType = QStringLiteral("days");
    /// Absent for a lifetime plan, never 0 in its place.
    std::optional<qint64> durationDays;
    /// The server's wording of the duration.
    QString durationLabel;
    double price = 0;
    QString priceLabel;
    /// "active" or "inactive".
    QString status = QStringLiteral("active");

    [[nodiscard]] static CatPlan fromJson(JsonView json);

    friend bool operator==(const CatPlan &, const CatPlan &) = default;
};

/// One product with its plans.
struct CatProductDetail
{
    /// The stored installer's name; absent when the product has none.
    std::optional<QString> installerName;
    qint64 id = 0;
    QString name;
    std::optional<QString> description;
    QStringList features;
    double price = 0;
    QString type = QStringLiteral("subscription");
    QString status = QStringLiteral("draft");
    bool isFeatured = false;
    std::optional<QString> softwareVersion;
    /// The licence key buyers of a software product receive.
    std::optional<QString> softwareKey;
    std::optional<QString> imageUrl;
    std::vector<CatPlan> plans;

    [[nodiscard]] static CatProductDetail fromJson(JsonView json);

    friend bool operator==(const CatProductDetail &, const CatProductDetail &) = default;
};

/// One row of the research tool list.
struct CatTool
{
    qint64 id = 0;
    QString name;
    QString priceLabel;
    QString status = QStringLiteral("draft");
    qint64 ordersCount = 0;
    std::optional<QString> version;
    bool isFeatured = false;

    [[nodiscard]] static CatTool fromJson(JsonView json);

    friend bool operator==(const CatTool &, const CatTool &) = default;
};

/// One research tool.
struct CatToolDetail
{
    /// The stored file's name; absent when the tool has none.
    std::optional<QString> installerName;
    qint64 id = 0;
    QString name;
    std::optional<QString> description;
    std::optional<QString> version;
    /// Delivered to the buyer once the payment is approved.
    std::optional<QString> licenseKey;
    double price = 0;
    QString status = QStringLiteral("draft");
    bool isFeatured = false;
    std::optional<QString> imageUrl;

    [[nodiscard]] static CatToolDetail fromJson(JsonView json);

    friend bool operator==(const CatToolDetail &, const CatToolDetail &) = default;
};

/// One row of the scholarship list.
struct CatScholarship
{
    qint64 id = 0;
    QString title;
    std::optional<QString> country;
    QString status = QStringLiteral("draft");
    /// As the server writes it.
    std::optional<QString> deadline;
    /// The server's verdict that the deadline has passed.
    bool isExpired = false;
    bool isFeatured = false;

    [[nodiscard]] static CatScholarship fromJson(JsonView json);

    friend bool operator==(const CatScholarship &, const CatScholarship &) = default;
};

/// One scholarship.
struct CatScholarshipDetail
{
    qint64 id = 0;
    QString title;
    std::optional<QString> country;
    std::optional<QString> description;
    /// As the server writes it.
    std::optional<QString> deadline;
    /// Where members apply.
    std::optional<QString> applyUrl;
    QString status = QStringLiteral("draft");
    bool isFeatured = false;
    std::optional<QString> imageUrl;

    [[nodiscard]] static CatScholarshipDetail fromJson(JsonView json);

    friend bool operator==(const CatScholarshipDetail &, const CatScholarshipDetail &) = default;
};
