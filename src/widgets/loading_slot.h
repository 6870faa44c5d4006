#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

class QVBoxLayout;

/// A place that shows a spinner while its bytes load, once, then what its owner makes of them
/// or of the failure. Every failure ends in what the owner shows, not in a spinner that never
/// stops.
class LoadingSlot : public QWidget
{
    Q_OBJECT

public:
    using Fetch = std::function<QCoro::Task<QByteArray>()>;
    using MakeShown = std::function<QWidget *(const QByteArray &bytes)>;
    using MakeFailure = std::function<QWidget *(const QString &message)>;

    LoadingSlot(int loadingHeight, int spinnerSize, QWidget *parent = nullptr);

    /// Starts the load; the makers run only while this slot exists.
    void load(Fetch fetch, MakeShown onBytes, MakeFailure onFailure);

    /// The spinner's box until the load has ended, then what was made of it.
    [[nodiscard]] QWidget *shown() const { return m_shown; }

private:
    void replaceShown(QWidget *widget);

    QVBoxLayout *m_column;
    QWidget *m_shown;
};
