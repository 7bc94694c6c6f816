#pragma once

class TFDConnection;

// After a lost link to the server: reopens the program's connections whose
// link is gone, so that the user can repeat what was refused. Those are the
// connections on which a command failed for that reason (the main, the
// session and the audit connection); when none did (the error came from
// outside the database layer), the main connection, as the suite always did.
// The audit's connection is reopened too: its failures never reach the user,
// so after a server restart it would stay broken without a word.
// One attempt for the server: when a reopening fails, the connections still
// to reopen are left closed (each opens itself when next used) and the error
// is raised. A connection that is not open is left alone: its last attempt
// failed, and trying it again here would only wait on the server once more.
// Any of the three may be null (the program has not made it).
void ReabreConexoesPerdidas(TFDConnection* principal, TFDConnection* sessao, TFDConnection* auditoria);
