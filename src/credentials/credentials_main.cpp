// The credential helper: one operation on the system keychain per run, so the client's own
// process never loads the store's libraries (libsecret with GIO, GObject and gcrypt).

#include "credentials/credential_protocol.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <qt6keychain/keychain.h>
#include <string_view>

namespace protocol = credential_protocol;

namespace {

enum class Operation { Read, Write, Remove };

std::optional<Operation> operationNamed(std::string_view word)
{
    if (word == protocol::kRead) {
        return Operation::Read;
    }
    if (word == protocol::kWrite) {
        return Operation::Write;
    }
    if (word == protocol::kRemove) {
        return Operation::Remove;
    }
    return std::nullopt;
}

// Service and key are short printable names; anything else is not from the client.
bool plainName(std::string_view name)
{
    if (name.empty() || name.size() > static_cast<size_t>(protocol::kMaxName)) {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

int refuse(const char *why)
{
    std::fprintf(stderr, "%s: %s\n", protocol::kProgram, why);
    return protocol::kRefused;
}

int refuseArguments(const char *why)
{
    refuse(why);
    std::fprintf(stderr, "usage: %s read|write|remove SERVICE KEY\n", protocol::kProgram);
    return protocol::kRefused;
}

bool writeAll(std::FILE *to, const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to)
        == static_cast<size_t>(bytes.size())
        && std::fflush(to) == 0;
}

int failed(const QString &why)
{
    writeAll(stderr, why.toUtf8().left(protocol::kMaxErrorText) + '\n');
    return protocol::kFailed;
}

// The whole of standard input; nothing when it is larger than any secret may be.
std::optional<QByteArray> readSecret()
{
    QByteArray secret;
    char chunk[4096];
    while (const size_t got = std::fread(chunk, 1, sizeof chunk, stdin)) {
        secret.append(chunk, static_cast<qsizetype>(got));
        if (secret.size() > protocol::kMaxSecret) {
            return std::nullopt;
        }
    }
    if (std::ferror(stdin)) {
        return std::nullopt;
    }
    return secret;
}

std::unique_ptr<QKeychain::Job> makeJob(Operation operation, const QString &service)
{
    switch (operation) {
    case Operation::Read:
        return std::make_unique<QKeychain::ReadPasswordJob>(service);
    case Operation::Write:
        return std::make_unique<QKeychain::WritePasswordJob>(service);
    case Operation::Remove:
        break;
    }
    return std::make_unique<QKeychain::DeletePasswordJob>(service);
}

int outcome(Operation operation, QKeychain::Job &job)
{
    if (job.error() == QKeychain::EntryNotFound) {
        return protocol::kNotFound;
    }
    if (job.error() != QKeychain::NoError) {
        // The store's description of its failure; it never holds the secret.
        return failed(job.errorString());
    }
    if (operation == Operation::Read) {
        const QByteArray secret
            = static_cast<QKeychain::ReadPasswordJob &>(job).textData().toUtf8();
        if (!writeAll(stdout, secret)) {
            return failed(QStringLiteral("could not hand over the secret"));
        }
    }
    return protocol::kDone;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        return refuseArguments("expected an operation, a service and a key");
    }
    const auto operation = operationNamed(argv[1]);
    if (!operation) {
        return refuseArguments("unknown operation");
    }
    if (!plainName(argv[2]) || !plainName(argv[3])) {
        return refuseArguments("service and key must be short printable names");
    }
    QByteArray secret;
    if (*operation == Operation::Write) {
        auto input = readSecret();
        if (!input) {
            return refuse("the secret on standard input is unreadable or too large");
        }
        secret = std::move(*input);
    }

    // Nothing of the command line is Qt's: the helper takes no toolkit options.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    // The name some stores show or file the entry under: the same as the client's.
    QCoreApplication::setApplicationName(QStringLiteral("Zelqa"));

    const auto job = makeJob(*operation, QString::fromUtf8(argv[2]));
    job->setAutoDelete(false);
    // A secret must never land in a plain-text settings file when no keychain is present.
    job->setInsecureFallback(false);
    job->setKey(QString::fromUtf8(argv[3]));
    if (*operation == Operation::Write) {
        static_cast<QKeychain::WritePasswordJob &>(*job).setTextData(QString::fromUtf8(secret));
    }
    QObject::connect(job.get(), &QKeychain::Job::finished, &app,
        [&job, operation] { QCoreApplication::exit(outcome(*operation, *job)); });
    // Started from the event loop, so even an answer given at once ends it.
    QMetaObject::invokeMethod(
        &app, [&job] { job->start(); }, Qt::QueuedConnection);
    return QCoreApplication::exec();
}
