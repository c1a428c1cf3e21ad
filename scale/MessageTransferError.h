#pragma once

#include <QString>

#include <stdexcept>

namespace mv {

// A message that the scale driver did not deliver: its transfer returned a negative
// result (the scale refused it, or the connection was lost on the way).
class MessageTransferError : public std::runtime_error {
public:
    MessageTransferError(int number, int result)
        : std::runtime_error(QStringLiteral("%1 numaralı mesaj teraziye gönderilemedi (sonuç %2).")
                                 .arg(number)
                                 .arg(result)
                                 .toStdString()),
          m_result(result)
    {
    }
    int result() const { return m_result; }
    QString text() const { return QString::fromStdString(what()); }

private:
    int m_result;
};

} // namespace mv
