#ifdef _WIN32
#include "HandOffTransport.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace {
const wchar_t* const ClasseJanelaHandOff = L"TfrmZRTModulo";

class THandOffTransportWin final : public IHandOffTransport {
public:
    explicit THandOffTransportWin(std::chrono::milliseconds espera) : m_espera(espera) {}

    ~THandOffTransportWin() override
    {
        if (m_janela)
            ::DestroyWindow(m_janela);
    }

    // The hidden window whose handle is the address of the reply; it comes into
    // being when the request is built.
    QString Identificador() override
    {
        CriaJanela();
        return QString::number(reinterpret_cast<quintptr>(m_janela));
    }

    bool LocalizaModuloPrincipal(const QString& classe) override
    {
        const std::wstring nome = classe.toStdWString();
        m_principal = ::FindWindowW(nome.c_str(), nullptr);
        m_processoPrincipal = ProcessoDa(m_principal);
        return m_principal != nullptr;
    }

    std::optional<QByteArray> Envia(const QByteArray& pedido, qsizetype tamanhoResposta) override
    {
        if (!m_principal || !CriaJanela())
            return std::nullopt;
        m_resposta.reset();
        m_tamanhoResposta = tamanhoResposta;
        m_emEspera = true;

        COPYDATASTRUCT dados{};
        dados.dwData = 0;
        dados.cbData = static_cast<DWORD>(pedido.size());
        dados.lpData = const_cast<char*>(pedido.constData());
        DWORD_PTR resultado = 0;
        // The main module answers with a WM_COPYDATA of its own while this call
        // waits; Windows hands that message to JanelaProc inside the wait.
        ::SendMessageTimeoutW(m_principal, WM_COPYDATA, reinterpret_cast<WPARAM>(m_janela),
                              reinterpret_cast<LPARAM>(&dados), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                              static_cast<UINT>(m_espera.count()), &resultado);
        m_emEspera = false;
        return std::move(m_resposta);
    }

private:
    bool CriaJanela()
    {
        if (m_janela)
            return true;
        const HINSTANCE instancia = ::GetModuleHandleW(nullptr);
        WNDCLASSEXW classe{};
        classe.cbSize = sizeof classe;
        if (!::GetClassInfoExW(instancia, ClasseJanelaHandOff, &classe)) {
            classe = WNDCLASSEXW{};
            classe.cbSize = sizeof classe;
            classe.lpfnWndProc = &JanelaProc;
            classe.hInstance = instancia;
            classe.lpszClassName = ClasseJanelaHandOff;
            if (!::RegisterClassExW(&classe))
                return false;
        }
        // A top-level popup that is never shown: it exists to own a handle.
        m_janela = ::CreateWindowExW(0, ClasseJanelaHandOff, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                     instancia, nullptr);
        if (!m_janela)
            return false;
        ::SetWindowLongPtrW(m_janela, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        return true;
    }

    static DWORD ProcessoDa(HWND janela)
    {
        DWORD processo = 0;
        if (janela)
            ::GetWindowThreadProcessId(janela, &processo);
        return processo;
    }

    void Recebe(HWND remetente, const COPYDATASTRUCT* dados)
    {
        // Only the program we wrote to may answer (from any of its windows),
        // only while we wait for it, and only with a reply of the agreed size.
        if (!m_emEspera || m_processoPrincipal == 0 || ProcessoDa(remetente) != m_processoPrincipal || !dados
            || !dados->lpData || static_cast<qsizetype>(dados->cbData) != m_tamanhoResposta)
            return;
        m_resposta = QByteArray(static_cast<const char*>(dados->lpData), static_cast<qsizetype>(dados->cbData));
    }

    static LRESULT CALLBACK JanelaProc(HWND janela, UINT mensagem, WPARAM wParam, LPARAM lParam)
    {
        if (mensagem == WM_COPYDATA) {
            auto* self = reinterpret_cast<THandOffTransportWin*>(::GetWindowLongPtrW(janela, GWLP_USERDATA));
            if (self)
                self->Recebe(reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
            return TRUE;
        }
        return ::DefWindowProcW(janela, mensagem, wParam, lParam);
    }

    std::chrono::milliseconds m_espera;
    HWND m_janela = nullptr;
    HWND m_principal = nullptr;
    DWORD m_processoPrincipal = 0;
    bool m_emEspera = false;
    qsizetype m_tamanhoResposta = 0;
    std::optional<QByteArray> m_resposta;
};
} // namespace

std::unique_ptr<IHandOffTransport> CriaTransporteHandOff(std::chrono::milliseconds espera)
{
    return std::make_unique<THandOffTransportWin>(espera);
}
#endif
