#pragma once
// The two input rules the account screens share: the password rule and the mainland mobile-number
// rule.
#include <string>

class PassWordUtils {
public:
    // 6 to 16 characters, each an ASCII letter or digit, with at least one letter and one digit.
    static bool judgePassWordLegal(const std::string& password);
    // After removing every space (U+0020, no other white space): 11 digits starting with a known
    // carrier prefix (a three-digit prefix and 8 digits, or 1705 / 1709 and 7 digits).
    static bool valiMobile(const std::string& mobile);

    // 6 to 16 characters (UTF-16 units, as the platform counts), whatever they are: the length the
    // password form's live checks and the password change ask for.
    static bool hasPasswordLength(const std::string& password);

    // What stops a new password and its repeat from being sent: both failing the password rule,
    // else the two differing. When neither does, both pass the rule and are equal.
    enum class NewPasswordProblem { none, rule, differ };
    static NewPasswordProblem checkNewPassword(const std::string& password, const std::string& repeat);
};
