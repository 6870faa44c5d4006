#pragma once

#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>

/// A picture the user chose, as it is uploaded: at most a given width, a JPEG of quality
/// kQuality (a PNG stays a PNG), written into a private temporary folder that is removed with
/// this object.
class ScaledPicture
{
public:
    static constexpr int kQuality = 85;

    /// Reads the picture at `source` and writes the upload copy, scaled down to `maxWidth`
    /// pixels when wider; null when `source` is not a picture that can be read or the copy
    /// cannot be written.
    [[nodiscard]] static std::unique_ptr<ScaledPicture> prepare(
        const QString &source, int maxWidth);

    /// The file dialog's filter for every picture format that can be read.
    [[nodiscard]] static QString nameFilter();

    ScaledPicture(const ScaledPicture &) = delete;
    ScaledPicture &operator=(const ScaledPicture &) = delete;
    ~ScaledPicture();

    /// The upload copy; its file name is the source's, with ".jpg" unless it was a PNG.
    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] QSize size() const { return m_size; }

private:
    ScaledPicture() = default;

    QTemporaryDir m_dir;
    QString m_path;
    QSize m_size;
};
