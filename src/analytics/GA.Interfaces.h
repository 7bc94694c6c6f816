#pragma once
#include <QString>
#include <memory>
#include <utility>
#include <vector>

// Parameters of one hit as name=value pairs. Setting a name that is present
// replaces its value, otherwise the pair is appended: the order of first
// setting is the order on the wire.
class TGAParams {
public:
    void Set(const QString& name, const QString& value);
    QString Value(const QString& name) const;
    bool IsEmpty() const { return m_pares.empty(); }
    const std::vector<std::pair<QString, QString>>& Pares() const { return m_pares; }

private:
    std::vector<std::pair<QString, QString>> m_pares;
};

class IGoogleAppInfo {
public:
    virtual ~IGoogleAppInfo() = default;
    virtual QString AppName() const = 0;
    virtual IGoogleAppInfo& AppName(const QString& value) = 0;
    virtual QString AppVersion() const = 0;
    virtual IGoogleAppInfo& AppVersion(const QString& value) = 0;
    virtual void PrepareParams(TGAParams& params) const = 0;
};

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
};

class IInvoker {
public:
    virtual ~IInvoker() = default;
    virtual IInvoker& Add(std::shared_ptr<ICommand> command) = 0;
    virtual void Execute() = 0;
};

// What the hit's thread needs from the moment the hit was asked for: its
// counter value and whether the previous hit was in an earlier second.
struct TGAHit {
    quint64 contador = 0;
    bool novaSessao = true; // "_ss"
};

class IGoogleAnalytics {
public:
    virtual ~IGoogleAnalytics() = default;
    virtual QString UserID() const = 0;
    virtual IGoogleAnalytics& UserID(const QString& value) = 0;
    virtual IGoogleAppInfo& AppInfo() = 0;
    // Sends one page view on a thread of its own and returns at once.
    virtual IGoogleAnalytics& PageView(const QString& APage, const QString& ATitle) = 0;
    virtual void PrepareParams(TGAParams& params, const TGAHit& hit) const = 0;
    virtual void SendRequest(TGAParams& pParams, const TGAParams* pBody) = 0;
};

class IGooglePageView {
public:
    virtual ~IGooglePageView() = default;
    virtual IGooglePageView& Page(const QString& value) = 0;
    virtual IGooglePageView& Title(const QString& value) = 0;
    virtual std::shared_ptr<ICommand> Send() = 0;
};
