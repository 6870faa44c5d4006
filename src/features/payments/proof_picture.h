#pragma once

#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>

/// The payment screenshot as it is uploaded: at most kMaxWidth pixels wide, a JPEG of quality
/// kQuality (a PNG stays a PNG), written into a private temporary folder that is removed with
/// this object.
class ProofPicture
{
public:
    static constexpr int kMaxWidth = 1600;
    static constexpr int kQuality = 85;

    /// Reads the picture at `source` and writes the upload copy; null when `source` is not a
    /// picture that can be read or the copy cannot be written.
    [[nodiscard]] static std::unique_ptr<ProofPicture> prepare(const QString &source);

    ProofPicture(const ProofPicture &) = delete;
    ProofPicture &operator=(const ProofPicture &) = delete;
    ~ProofPicture();

    /// The upload copy; its file name is the source's, with ".jpg" unless it was a PNG.
    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] QSize size() const { return m_size; }

private:
    ProofPicture() = default;

    QTemporaryDir m_dir;
    QString m_path;
    QSize m_size;
};
