#pragma once

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <string>

// The base of every error the program raises and reports. It carries only a
// message; className() names the class in the report of an error that ends
// the scheduler's worker ("... raised exception class EWave ...").
class Exception : public std::exception {
public:
    explicit Exception(QString message)
        : message_(std::move(message)), utf8_(message_.toStdString()) {}

    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }
    virtual const char* className() const { return "Exception"; }

private:
    QString message_;
    std::string utf8_;
};

#define VERDANEL_DECLARE_EXCEPTION(Name, Base)                   \
    class Name : public Base {                                   \
    public:                                                      \
        using Base::Base;                                        \
        const char* className() const override { return #Name; } \
    };

// A file that cannot be opened: "Cannot open file %s".
VERDANEL_DECLARE_EXCEPTION(EFOpenError, Exception)

inline EFOpenError cannotOpenFile(const QString& path) {
    return EFOpenError(QCoreApplication::translate("Exception", "Cannot open file %1").arg(path));
}
