#pragma once
#include "Value.h"

#include <QString>
#include <QStringView>

class TField;

// The court's text cleaner (FuncoesTCE::RemoveAcentos: plain letters, "&" as
// "E", quotes, angle brackets and commas blanked), and control characters
// other than tab blanked too: one stray control character would make the whole
// file unreadable for the court, and a line break would split an element.
QString LimpaTexto(const QString& texto);
// LimpaTexto's blanking of control characters alone (tab kept), for texts
// that keep their accents and punctuation but must still stand in XML: XML 1.0
// has no way to write those characters, not even as character references.
QString LimpaControles(const QString& texto);
// LimpaTexto on text already in the suite's code page, where one character is
// one byte: `para` receives `n` bytes. Answers whether every byte written can
// stand in element text as it is (always, with the court's table).
bool LimpaTextoBytes(const char* de, size_t n, char* para);

// The field formatter of every file builder: turns one value of a query row
// into the text of one SICAP element. Kinds (compared without regard to case):
//   "D"  date as yyyy-mm-dd; empty stays empty. Text is read as day/month/year
//        (the suite's date format, whatever the workstation's) or yyyy-mm-dd.
//   "V"  amount with two decimals and a point ("0.00" when empty), one decimal
//        when `tamanho` is 1; halves away from zero on the exact decimal value.
//        Never cut: use CabeNoCampo to learn whether the field holds it whole.
//   "S"  the first `tamanho` characters, cleaned by LimpaTexto.
//   "SB" as "S", right-aligned in `tamanho` characters with leading blanks.
//   "I"  the digits only ("0" when none); up to ten digits lose their leading
//        zeros; zero-filled on the left to `tamanho`.
// Every kind but "V" is cut to `tamanho` characters.
// A date or amount that cannot be read raises EConvertError; an unknown kind
// raises EProgrammingError.
QString Ret(QStringView tipo, const TValue& valor, int tamanho);

// Whether `campo` stores `texto` whole. A text field cuts a longer value to
// its size; an amount cut that way would be a different amount, so the
// builders check it and log an impeditive problem.
bool CabeNoCampo(const TField& campo, QStringView texto);

// Stores Ret("V", valor, tamanho) in `campo`, whole even when it is wider than
// the field, and answers whether it fitted; false means the file carries an
// amount wider than its element and must not go as it is.
bool AtribuiValor(TField& campo, const TValue& valor, int tamanho = 2);
