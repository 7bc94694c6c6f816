#pragma once
// An era with no files of its own, for the tests of the framework: the frame,
// the routines and the partition pieces are all it has.
#include "BaseDados.h"
#include "GeradorClassificacao.h"

class TGeradorTeste final : public TGeradorClassificacao {
public:
    explicit TGeradorTeste(TDM& dm, const TRegrasEra& regras = RegrasEra(QStringLiteral("2026")))
        : TGeradorClassificacao(dm, regras)
    {
    }
    using TGeradorBase::CodigoRecurso;
    using TGeradorBase::FiltraDB;
    using TGeradorBase::MesmoDB;
    using TGeradorBase::Particionada;
    using TGeradorClassificacao::arquivoIndisponivel;

protected:
    std::span<const TGrupoPlano> Grupos() const override { return {}; }
    std::span<const TTabelaLayout> Tabelas() const override { return {}; }
    const TEraLayout& Layout() const override
    {
        static const TEraLayout era = TEraLayout::Comum();
        return era;
    }
    bool VerificacoesIniciais() override { return true; }
};
