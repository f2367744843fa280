#pragma once

// Sets a flag for a scope and puts its former value back on every path.
template <class T> class CCollabScoped {
public:
    CCollabScoped(T& flag, T value) : m_rFlag(flag), m_nWas(flag) { flag = value; }
    ~CCollabScoped() { m_rFlag = m_nWas; }
    CCollabScoped(const CCollabScoped&) = delete;
    CCollabScoped& operator=(const CCollabScoped&) = delete;

private:
    T& m_rFlag;
    T m_nWas;
};
