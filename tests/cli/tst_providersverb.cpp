#include "settings/preferences.h"
#include "settings/secretstore.h"
#include "support/clirunner.h"
#include "support/localmodelserver.h"
#include "support/testregistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

using zentrik::test::CliFixture;
using zentrik::test::FakeProvider;
using zentrik::test::LocalModelServer;

namespace {
const QString reply = QStringLiteral("Hello from your own computer.");
} // namespace

// providers, --model with a custom provider's model in every kind of tool, and the network
// settings of config, as a user runs them.
class ProvidersVerbTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CliFixture> m_cli;
    std::unique_ptr<FakeProvider> m_local;

    QString localUrl() const { return m_local->baseUrl().toString() + QStringLiteral("/v1"); }

    void addOllama()
    {
        const CliText added = runCli({ "providers", "add", "Ollama", localUrl() });
        QCOMPARE(added.exitCode, 0);
    }

private Q_SLOTS:
    void init()
    {
        m_cli = std::make_unique<CliFixture>(CliFixture::Keys { { "OPENAI_API_KEY", "sk-from-env" } });
        m_local = std::make_unique<FakeProvider>();
        zentrik::test::serveLikeLocalModelServer(*m_local, LocalModelServer::ollama, reply);
    }

    void cleanup()
    {
        m_local.reset();
        m_cli.reset();
    }

    void addsListsAndRemovesProviders()
    {
        CliText result = runCli({ "providers", "add", "Ollama", localUrl() });
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("custom:Ollama/llama3.2:latest\ncustom:Ollama/qwen2.5:0.5b\n"));
        QCOMPARE(result.err, QStringLiteral("Added Ollama (%1).\n").arg(localUrl()));
        QVERIFY(!m_local->lastRequest().hasHeader("Authorization"));

        result = runCli({ "providers", "models", "ollama", "--add", "my-model", "--json" });
        QCOMPARE(result.exitCode, 0);
        const QJsonArray models = QJsonDocument::fromJson(result.out.toUtf8()).array();
        QCOMPARE(models.size(), 3);
        QCOMPARE(models.last().toObject().value("id").toString(), QStringLiteral("custom:Ollama/my-model"));
        QCOMPARE(models.last().toObject().value("typed").toBool(), true);

        // A refresh asks the server again and keeps the typed model.
        const int before = m_local->requestCount();
        result = runCli({ "providers", "models", "Ollama", "--refresh" });
        QCOMPARE(m_local->requestCount(), before + 1);
        QVERIFY(result.out.endsWith("custom:Ollama/my-model\n"));

        result = runCli({ "providers", "list", "--json" });
        const QJsonObject listed = QJsonDocument::fromJson(result.out.toUtf8()).array().first().toObject();
        QCOMPARE(listed.value("name").toString(), QStringLiteral("Ollama"));
        QCOMPARE(listed.value("baseUrl").toString(), localUrl());
        QCOMPARE(listed.value("hasKey").toBool(), false);

        result = runCli({ "providers", "add", "OLLAMA", localUrl() });
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, QStringLiteral("zentrik-cli: There is already a provider named \"Ollama\".\n"));

        QCOMPARE(runCli({ "providers", "remove", "Ollama" }).exitCode, 0);
        result = runCli({ "providers", "remove", "Ollama" });
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, QStringLiteral("zentrik-cli: There is no provider named \"Ollama\".\n"));
        QCOMPARE(runCli({ "providers", "list", "--json" }).out, QByteArray("[\n]\n"));
    }

    // A provider whose key is given on stdin: kept in the Secret Service only, sent as a
    // bearer token with every request to it.
    void keepsAProvidersKeyInTheSecretService()
    {
        const QByteArray key = "sk-hosted-CLI-0987";
        const CliText added = runCli({ "providers", "add", "Hosted", localUrl(), "--key-stdin" }, key + "\n");
        QCOMPARE(added.exitCode, 0);
        QCOMPARE(m_local->lastRequest().header("Authorization"), "Bearer " + key);
        QFile preferences(m_cli->dir.filePath("config/Zentrik.conf"));
        QVERIFY(preferences.open(QIODevice::ReadOnly));
        QVERIFY(!preferences.readAll().contains(key));
        QCOMPARE(runCli({ "providers", "remove", "hosted" }).exitCode, 0);
        QTRY_VERIFY(!zentrik::SecretStore().get(QStringLiteral("customProviderKey:Hosted")).has_value());
    }

    // Ask Me Anything (whole and streamed), the Code Debugger and a generator, each with a
    // local model chosen for the run; nothing reaches the catalogue's providers.
    void everyToolRepliesThroughALocalModel_data()
    {
        QTest::addColumn<QStringList>("verb");
        QTest::newRow("ask") << QStringList { "ask", "Hi there" };
        QTest::newRow("ask --stream") << QStringList { "ask", "--stream", "Hi there" };
        QTest::newRow("debug") << QStringList { "debug", "x = 1 +" };
        QTest::newRow("generate") << QStringList { "generate", "Slogan Generator", "--field",
            "Brand/Product Name=Acme" };
    }

    void everyToolRepliesThroughALocalModel()
    {
        QFETCH(QStringList, verb);
        addOllama();
        const CliText result = runCli(verb + QStringList { "--model", "custom:Ollama/llama3.2:latest" });
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.contains(reply), qPrintable(result.out));
        const auto request = m_local->lastRequest();
        QCOMPARE(request.path, QByteArray("/v1/chat/completions"));
        QCOMPARE(request.json().object().value("model").toString(), QStringLiteral("llama3.2:latest"));
        QCOMPARE(m_cli->fake.requestCount(), 0);
    }

    // The generators' check with custom ids: refused with the catalogue's own messages
    // before anything is sent.
    void generatorsRefuseWhatNoProviderServes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("message");
        QTest::newRow("provider not there") << "custom:Nowhere/llama3.2:latest"
                                            << "Invalid model selected. Please choose a valid model in Settings.";
        QTest::newRow("model not served") << "custom:Ollama/mistral"
                                          << "Unsupported model selected. Please choose a valid model in Settings.";
    }

    void generatorsRefuseWhatNoProviderServes()
    {
        QFETCH(QString, model);
        QFETCH(QString, message);
        addOllama();
        const int before = m_local->requestCount();
        const CliText result = runCli({ "generate", "Slogan Generator", "--model", model });
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, "zentrik-cli: " + message + "\n");
        QCOMPARE(m_local->requestCount(), before);
    }

    void detectsModelServersOnThisComputer()
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const quint16 closedPort = closed.serverPort();
        closed.close();
        const QString servers = QStringLiteral("Ollama=%1,LM Studio=%2").arg(m_local->port()).arg(closedPort);
        QProcessEnvironment env;
        env.insert("ZENTRIK_LOCAL_SERVERS", servers);
        CliText result = runCli({ "providers", "detect" }, {}, env);
        QCOMPARE(result.exitCode, 0);
        const QString url = QStringLiteral("http://127.0.0.1:%1/v1").arg(m_local->port());
        QVERIFY2(result.out.contains(QStringLiteral("use it: zentrik-cli providers add \"Ollama\" %1").arg(url)),
            qPrintable(result.out));
        QCOMPARE(runCli({ "providers", "list", "--json" }).out, QByteArray("[\n]\n"));

        env.insert("ZENTRIK_LOCAL_SERVERS", QStringLiteral("Ollama=%1").arg(closedPort));
        result = runCli({ "providers", "detect" }, {}, env);
        QCOMPARE(result.err,
            QStringLiteral("No model server is running on this computer (looked at ports %1).\n").arg(closedPort));
    }

    void configHoldsTheNetworkSettings()
    {
        CliText result = runCli(
            { "config", "set", "proxy", "http://ann@proxy.example:3128", "--password-stdin" }, "proxy-pw-5150\n");
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(runCli({ "config", "get", "proxy" }).out, QByteArray("http://ann@proxy.example:3128\n"));
        QCOMPARE(zentrik::SecretStore().get(QStringLiteral("proxyPassword")).value_or(QString()), "proxy-pw-5150");
        QFile preferences(m_cli->dir.filePath("config/Zentrik.conf"));
        QVERIFY(preferences.open(QIODevice::ReadOnly));
        QVERIFY(!preferences.readAll().contains("proxy-pw"));

        result = runCli({ "config", "set", "proxy", "http://ann:secret@proxy.example:3128" });
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.startsWith("zentrik-cli: Give the proxy's password on its own, not in the address"));
        QCOMPARE(runCli({ "config", "set", "proxy", "none" }).exitCode, 0);
        QCOMPARE(runCli({ "config", "get", "proxy" }).out, QByteArray("none\n"));

        result = runCli({ "config", "set", "ca-file", m_cli->dir.filePath("missing.pem") });
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains("missing.pem cannot be read"));
        QCOMPARE(runCli({ "config", "set", "ca-file", "none" }).exitCode, 0);
        QCOMPARE(runCli({ "config", "get", "ca-file" }).out, QByteArray("\n"));

        addOllama();
        QCOMPARE(runCli({ "config", "set", "transcription-provider", "ollama" }).exitCode, 0);
        QCOMPARE(runCli({ "config", "get", "transcription-provider" }).out, QByteArray("Ollama\n"));
        QCOMPARE(runCli({ "config", "set", "transcription-provider", "Nowhere" }).exitCode, 2);
        QCOMPARE(runCli({ "config", "set", "text-model", "custom:Ollama/qwen2.5:0.5b" }).exitCode, 0);
        QCOMPARE(runCli({ "config", "set", "text-model", "custom:Ollama/other" }).exitCode, 2);
    }
};
ZENTRIK_TEST(ProvidersVerbTest)

#include "tst_providersverb.moc"
