// What a lender reads first: the loan request on the cover (the loans of
// an SBA program, the other financing named as such, the project's uses)
// and the one-page loan summary ahead of the plan's subjects, every figure
// the financial plan's and the plan check's own.
#pragma once
#include "report/document.h"

// The cover's lines of the loan requested and what the project spends.
void cover_loan_request(const ReportInputs &in, ReportDocument &doc);
// The loan summary: the request, its terms and payment, the other
// financing, the owners' injection, coverage by year against the floors,
// break-even, the lowest cash, the guarantors, the SBA's guaranty and the
// plan check's count.
void loan_summary_page(const ReportInputs &in, ReportDocument &doc);
