#pragma once

#include "models/scholarship.h"

#include <QAbstractListModel>
#include <vector>

/// The scholarship offers, in the server's order.
class ScholarshipListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        SlugRole = Qt::UserRole + 1,
        FeaturedRole,
        CountryRole, // invalid without a country
        ShortDescriptionRole, // invalid without one
        DeadlineRole, // the deadline badge's text
        ExpiredRole,
    };

    explicit ScholarshipListModel(std::vector<Scholarship> scholarships,
                                  QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    /// Qt::DisplayRole is the title.
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

    /// Only valid for 0 <= row < rowCount().
    [[nodiscard]] const Scholarship &at(int row) const
    {
        return m_scholarships.at(std::size_t(row));
    }

private:
    std::vector<Scholarship> m_scholarships;
};
