/*
 * Fills a fake server with canned JSON, so that the screens which load lists have a small, fixed
 * set of data to show. A constant table pairs each path with its reply text, and route() turns
 * each pair into a GET answer, putting the server's own address in wherever a body needs one. Two
 * finance handlers are the exception: they are computed per request and share one flag, which
 * starts locked and turns true when the PIN from financePin() is posted. The address is written
 * into the bodies while route() runs, so the server has to know its origin before that call.
 */
#include "support/list_rows.h"

#include "support/fake_server.h"

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>

namespace list_rows {

namespace {

// One row of the table below, filled by position: path first, then body. Both members are plain
// character pointers, so the compiler accepts a row with the two swapped, and the order has to be
// kept by hand. The pointers refer to string literals, which live as long as the program, so
// nothing here owns or frees memory. The bodies are raw literals: a \n inside one stays a
// backslash and an n in the source text, and becomes a line break only when the JSON is parsed, as
// in the product descriptions.
struct Reply
{
    // The path the reply is registered under, starting with a slash and holding no host and no
    // query. It is a literal path, with an id written out where one is needed:
    // "/admin/ai-assistant/1" answers for the conversation whose id is 1 in the
    // "/admin/ai-assistant" body, so the two rows have to change together. A path that appears
    // only inside a body, such as the proof under "/admin/payments", gets no route from this
    // table. Keep each path to a single row, since nothing here checks for duplicates.
    const char *path;
    /// The reply's body; "@ORIGIN@" stands for the server's address.
    const char *json;
};

// The demo platform's replies with each list cut to its first row.
const Reply kReplies[]
    = {
          { "/admin/accounts",
              R"json({"data": [{"id": 301, "name": "Writing team 1", "product_id": 1, "status": "assigned", "description": "Shared by the writing course groups.", "plan_name": "Pro - monthly", "purchased_at": "2026-11-21", "expires_at": "2026-12-21", "cost": 20, "cost_currency": "USD", "auto_renew": true, "product": "Writing Assistant Pro", "has_credentials": true, "days_left": 4, "plan_state": "expiring", "users": 2, "subscriptions": [{"id": 900, "status": "active", "user": "Amina Mushi"}]}]})json" },
          { "/admin/accounts/plans",
              R"json({"data": [{"id": 303, "name": "Studio shared", "product_id": 2, "status": "available", "description": null, "plan_name": "Creator plan", "purchased_at": "2026-11-07", "expires_at": "2026-12-07", "cost": 45000, "cost_currency": "TZS", "auto_renew": false, "product": "Image Studio", "has_credentials": true, "days_left": -10, "plan_state": "expired", "users": 1, "subscriptions": [{"id": 900, "status": "active", "user": "Baraka Otieno"}]}], "meta": {"total": 5, "active": 1, "expiring": 2, "expired": 1, "unknown": 1, "expiring_days": 7, "cost_by_currency": {"USD": 219.99, "TZS": 195000.6}}})json" },
          { "/admin/activity",
              R"json({"data": [{"id": 1, "action": "system_backup_created", "entity": "Database", "actor": "System", "metadata": {}, "created_ago": "7 days ago"}]})json" },
          { "/admin/ai-assistant",
              R"json({"data": {"quick_questions": [{"id": "orders-today", "label": "How many orders came in today?"}], "conversations": [{"id": 1, "title": "Orders this week", "updated_ago": "yesterday"}]}})json" },
          { "/admin/ai-assistant/1",
              R"json({"data": {"title": "Orders this week", "messages": [{"role": "user", "content": "How many orders this week?"}]}})json" },
          { "/admin/alerts",
              R"json({"data": {"alert_emails": "ops@example.com", "alert_phones": "", "beem_api_key": "", "beem_sender_id": "ORLAVANE", "has_beem_secret": false, "sms_configured": false, "thresholds": {"alert_expired_min": 5, "alert_expiring_min": 10, "alert_storage_mb": 2048, "alert_errors_min": 3}}})json" },
          { "/admin/assets",
              R"json({"data": [{"id": 706, "name": "Design tool", "category": "software", "vendor": "Pixel Works", "purchase_url": null, "account": "design@orlavane.com", "purchased_at": "2026-11-12", "expires_at": "2026-12-12", "billing_cycle": "monthly", "cost": 15, "currency": "EUR", "auto_renew": false, "responsible_id": null, "notes": null, "category_label": "Software licence", "cycle_label": "Monthly", "state": "expired", "days_left": -5, "responsible_name": null, "responsible_job_title": null, "can_renew": true}], "meta": {"current_page": 1, "last_page": 2, "total": 12, "counts": {"all": 12, "attention": 6, "expired": 2, "soon": 4, "active": 4, "no_expiry": 2}, "categories": {"domain": "Domain", "hosting": "Hosting", "software": "Software licence", "subscription": "Subscription", "equipment": "Equipment", "other": "Other"}, "can_manage": true}})json" },
          { "/admin/catalogue/products",
              R"json({"data": [{"id": 1, "name": "Writing Assistant Pro", "slug": "writing-assistant-pro", "type": "subscription", "price_label": "TZS 25,000", "status": "published", "plans_count": 3, "orders_count": 1, "is_featured": true, "sort_order": 0}]})json" },
          { "/admin/catalogue/scholarships",
              R"json({"data": [{"id": 201, "title": "Master's Scholarship in Public Health", "slug": "msc-public-health", "country": "United Kingdom", "status": "published", "deadline": "2027-02-15", "is_expired": false, "is_featured": true, "sort_order": 0}]})json" },
          { "/admin/catalogue/tools",
              R"json({"data": [{"id": 101, "name": "Citation Manager", "slug": "citation-manager", "price_label": "TZS 12,000", "status": "published", "orders_count": 2, "version": "2.3", "is_featured": true, "sort_order": 0}]})json" },
          { "/admin/chat",
              R"json({"data": [{"id": 9, "user_name": "Baraka Otieno", "user_email": "baraka@example.com", "unread": 0, "online": false, "last_message": "Can I change my plan from monthly to yearly?", "last_from_admin": false, "updated_ago": "3 hours ago"}], "meta": {"counts": {"all": 4, "unread": 1, "awaiting": 2, "replied": 2, "online": 2}, "current_page": 1, "last_page": 2, "total": 4}})json" },
          { "/admin/contact-messages",
              R"json({"data": [{"id": 1, "name": "Halima Said", "email": "halima@example.org", "subject": "Invoice for our school", "message": "Hello, could you send an invoice in the school's name for the three licences we bought last week? Our bursar needs it before Friday.\n\nThank you,\nHalima", "is_read": false, "created_ago": "3 hours ago"}]})json" },
          { "/admin/dashboard",
              R"json({"stats": [{"label": "Members", "value": 5}], "recent": [{"title": "Writing Assistant Pro", "subtitle": "Amina Mushi · ORD-2026-1001", "amount": "TZS 25,000", "status": "pending"}]})json" },
          { "/admin/database",
              R"json({"data": {"health": {"status": "attention", "status_label": "Needs attention", "database": "orlavane_live", "tables": 64, "rows": 182340.0, "size_mb": 12, "checks": [{"label": "Connection", "ok": true, "detail": "MySQL 8.0"}]}, "pending": [{"filename": "2026_03_01_add_payout_index.sql", "statements": 2}], "history": [{"filename": "2026_01_12_create_error_logs.sql", "ok": true, "applied_at": "2026-11-07 22:55", "error": null}], "backups": [{"created_at": "2026-12-10 22:55", "filename": "backup-2026-12-10-0300.sql", "size": 1536}]}})json" },
          { "/admin/deleted-records",
              R"json({"data": [{"id": 2, "entity": "user", "label": "spam.account@example.net", "reason": null, "deleted_by": null, "deleted_ago": null}]})json" },
          { "/admin/error-logs",
              R"json({"data": [{"id": 4, "exception": "QueryException", "message": "Deadlock found when trying to get a lock; try restarting the transaction.", "location": "app/Models/Order.php:57", "occurrences": 12, "resolved": false, "last_seen_ago": "48 minutes ago"}]})json" },
          { "/admin/finance/audit",
              R"json({"checks": [{"title": "Expenses without a category", "severity": "warning", "help": "Give each expense a category.", "items": [{"label": "Printer paper", "detail": "TZS 15,000"}]}], "activity": [{"what": "Expense added", "detail": "Printer paper", "who": "Demo Admin", "at": "2025-03-12T09:30:00Z"}]})json" },
          { "/admin/finance/capital", R"json({"data": [{"id": 3, "label": "Grant for tools", "amount_label": "TZS 400,000", "source": null, "is_loan": false, "target": "Citation Manager"}]})json" },
          { "/admin/finance/contracts",
              R"json({"data": [{"id": 3, "contract_number": "CT-2026-003", "status": "expired", "basic_salary": 700000.0, "staff": "Neema Mushi", "position": "Support agent", "start_date": "2025-08-04", "end_date": "2026-12-14", "days_left": -3}], "meta": {"counts": {"active": 2, "expiring": 1, "expired": 1}, "statuses": ["draft"], "staff": [{"id": 1, "name": "Asha Mwinyi", "staff_number": "STF-0001"}]}})json" },
          { "/admin/finance/expenses",
              R"json({"data": [{"id": 3, "label": "Design tool licence", "amount_label": "TZS 64,000", "category": "Licences", "target": null, "spent_at": "2026-12-17"}]})json" },
          { "/admin/finance/loans",
              R"json({"data": {"loans": [{"id": 2, "label": "Bank loan", "source": "CRDB Bank", "amount": 1500000.0, "repaid": 0, "outstanding": 1500000.0, "fully_repaid": false}], "totals": {"borrowed": 1500000.0, "repaid": 0, "outstanding": 1500000.0}}})json" },
          { "/admin/finance/money",
              R"json({"data": {"ready": true, "total": 2930000.0, "accounts": [{"id": 1, "name": "Cash box", "is_active": true, "money_in": 500000.0, "money_out": 40000.0, "balance": 460000.0}]}})json" },
          { "/admin/finance/overview",
              R"json({"data": {"totals": {"capital": 4900000.0, "income": 2366000.0, "expenses": 449000.5, "balance": 6816999.5}, "rows": [{"key": "product:1", "label": "Writing Assistant Pro", "capital": 1500000.0, "income": 1850000.0, "expenses": 250000.0, "balance": 3100000.0}]}})json" },
          { "/admin/finance/payroll",
              R"json({"data": {"periods": [{"name": "November 2026", "status": "approved", "staff_count": 4, "net_pay": 3682000.0}], "latest": {"name": "November 2026", "status": "approved", "gross_pay": 4800000.0, "paye": 638000.0, "nssf_staff": 480000.0, "nssf_employer": 480000.0, "sdl": 0.0, "wcf": 24000.0, "provisions": 492000.0, "net_pay": 3682000.0, "employer_cost": 5796000.0, "items": [{"staff_name": "Asha Mwinyi", "gross_pay": 1850000.0, "paye": 327500.0, "nssf": 185000.0, "net_pay": 1337500.0}], "returns_pending": 3}, "active_staff": 4, "rates": {"nssf_employee": 10.0, "nssf_employer": 10.0, "sdl": 3.5, "sdl_min_staff": 10.0, "wcf": 0.5, "leave_provision": 8.33, "severance_provision": 1.92, "gratuity_provision": 0.0}}})json" },
          { "/admin/finance/returns",
              R"json({"data": {"returns": [{"id": 6, "label": "WCF", "authority": "WCF", "period": "November 2026", "amount": 24000.0, "due_date": "2026-12-31", "paid_at": null, "reference": null, "status": "pending"}], "summary": {"overdue": 638000.0, "pending": 984000.0, "paid_this_year": 1533750.0, "provisions": 963500.0}}})json" },
          { "/admin/finance/staff",
              R"json({"data": {"staff": [{"id": 1, "staff_number": "STF-0001", "name": "Asha Mwinyi", "position": "Software developer", "department": "Engineering", "status": "active", "basic_salary": 1800000.0, "bank_name": "CRDB Bank", "bank_account_number": "0150123456700", "mobile_money": null, "phone": "+255712000101", "email": null}], "metrics": {"total": 6, "active": 4, "salary_base": 4600000.0}, "next_staff_number": "STF-0007", "options": {"departments": [{"id": 1, "name": "Engineering"}], "positions": [{"id": 1, "name": "Software developer"}], "employment_types": [{"id": 1, "name": "Permanent"}], "banks": ["CRDB Bank"], "statuses": ["active"]}}})json" },
          { "/admin/learning",
              R"json({"data": {"can_manage": true, "can_trash": true, "can_manage_rooms": true, "guest_links": false, "levels": {"beginner": "Beginner", "intermediate": "Intermediate", "advanced": "Advanced"}, "access": {"open": "Open to all members", "enrolled": "Enrolled members only"}, "instructors": [{"id": 41, "name": "Dr Neema Mrema"}]}})json" },
          { "/admin/learning/attendance", R"json({"data": [{"room_id": 1, "room_deleted": false, "room_title": "AI Office Hours", "started_at": "2026-12-17T22:35:05.763723Z", "ended_at": null, "attendees": 3, "peak": 3, "average_seconds": 940}], "meta": {"rooms": [{"id": 1, "title": "AI Office Hours"}], "summary": {"sessions": 4, "attendees": 11, "per_session": 2.8}, "current_page": 1, "last_page": 2, "total": 4}})json" },
          { "/admin/learning/categories",
              R"json({"data": [{"id": 1, "name": "Data science", "description": "Statistics, programming and machine learning for research.", "position": 0, "courses_count": 2, "videos_count": 6, "rooms_count": 2}]})json" },
          { "/admin/learning/courses",
              R"json({"data": [{"id": 1, "title": "AI Foundations for Researchers", "status": "published", "videos_count": 4, "enrolments_count": 1, "category": "Data science", "instructor": "Dr Neema Mrema"}]})json" },
          { "/admin/learning/instructors",
              R"json({"data": [{"id": 41, "name": "Dr Neema Mrema", "email": "dr.neema.mrema@example.com", "rooms": 3, "lessons": 6, "courses": 2}], "meta": {"can_manage": true, "current_page": 1, "last_page": 2, "total": 3}})json" },
          { "/admin/learning/live",
              R"json({"provider": {"label": "Video server", "configured": true, "server_url": "wss://127.0.0.1:9/rtc", "recording": false, "turn": true, "issues": [], "warnings": ["Recording storage is not set up: classes are not recorded."]}, "live": [{"id": 1, "title": "AI Office Hours", "host_name": "Dr Neema Mrema", "category": "AI Foundations for Researchers", "present": 2, "peak": 3, "started_at": "2026-12-17T22:35:05.763723Z"}], "recent": [{"room_id": 4, "room_deleted": false, "room_title": "Live Coding: Cleaning Survey Data", "host_name": "Dr Neema Mrema", "attendees": 3, "peak": 21, "started_at": "2026-12-14T22:55:05.763723Z", "ended_at": "2026-12-15T00:10:05.763723Z"}]})json" },
          { "/admin/learning/progress",
              R"json({"data": [{"id": 7, "name": "Amina Mushi", "email": "amina@example.com", "enrolled": 2, "started": 4, "completed": 2, "watch_seconds": 2985, "last_activity_at": "2026-12-17T22:55:05.763723Z"}], "meta": {"tab": "learners", "current_page": 1, "last_page": 2, "total": 5}})json" },
          { "/admin/learning/topics",
              R"json({"data": [{"id": 1, "position": 1, "title": "Basics", "course_title": "AI Foundations for Researchers", "lessons": 2, "description": null, "delete_impact": ["2 lessons lose their topic."]}], "meta": {"courses": [{"id": 1, "title": "AI Foundations for Researchers"}], "can_manage": true, "current_page": 1, "last_page": 2, "total": 6}})json" },
          { "/admin/learning/trash",
              R"json({"type": "course", "types": {"course": {"label": "Courses", "count": 1}, "category": {"label": "Categories", "count": 0}}, "data": [{"id": 4, "label": "Python for Data Analysis", "deleted_at": "2026-12-17T23:29:51.651864Z"}], "retention_days": 30})json" },
          { "/admin/optimization", R"json({"data": {"supported": true, "scan": null}})json" },
          { "/admin/orders",
              R"json({"data": [{"id": 1001, "order_number": "ORD-2026-1001", "title": "Writing Assistant Pro", "customer_name": "Amina Mushi", "customer": {"name": "Amina Mushi", "email": "amina@example.com"}, "plan": "Monthly", "amount_label": "TZS 25,000", "status": "pending", "rejection_reason": null, "payment_instructions": "Pay to M-Pesa business number 555 123 with ORD-2026-1001 as the reference, then upload the receipt.", "payments": [], "kind": "subscription", "type_label": "Subscription", "is_renewal": false, "renews_order_number": null, "was_renewed": false, "display_status": null, "display_status_label": null, "created_ago": "2 hours ago"}], "meta": {"current_page": 1, "last_page": 3, "total": 11}})json" },
          { "/admin/payment-gateways",
              R"json({"data": [{"key": "azampay", "label": "AzamPay", "ready": false, "enabled": true, "fields": [{"key": "app_name", "label": "App name", "type": "text", "value": "Orlavane"}], "callback_url": "@ORIGIN@/api/payments/azampay/callback"}]})json" },
          { "/admin/payment-methods",
              R"json({"data": [{"id": 1, "code": "mpesa", "name": "M-Pesa", "description": "Mobile money", "account_number": "555 123", "instructions": "Use the business number and your order number as the reference.", "enabled": true, "sort_order": 0, "qr_url": "@ORIGIN@/media/qr-mpesa.png", "has_qr": true}]})json" },
          { "/admin/payments",
              R"json({"data": [{"id": 5005, "title": "Image Studio", "amount_label": "TZS 18,000", "method": "M-Pesa", "status": "pending", "customer_name": "Baraka Otieno", "customer": {"email": "baraka@example.com"}, "order": {"order_number": "ORD-2026-1007"}, "admin_note": null, "proofs": [{"id": 1, "path": "/admin/payments/5005/proofs/1", "caption": "Payment receipt"}], "created_ago": "4 hours ago"}]})json" },
          { "/admin/reports",
              R"json({"months": 6, "totals": {"revenue": 327000, "orders": 11}, "metrics": [{"label": "Revenue", "value": "TZS 327,000"}], "revenue": [{"label": "Jul", "value": 0, "value_label": "TZS 0"}], "orders": [{"label": "Jul", "total": 0, "by_status": {}}], "products": [{"name": "Code Helper", "orders": 2, "subscriptions": 1, "revenue": 300000, "status": "active"}], "tools": [{"name": "Citation Manager", "orders": 2, "subscriptions": 0, "revenue": 12000, "status": "active"}], "subscriptions": {"active": 6, "expiring_soon": 2, "expired": 3}, "accounts": {"members": 5, "admins": 6, "suspended": 1}})json" },
          { "/admin/research",
              R"json({"data": [{"id": 503, "title": "School Meals and Attendance in Dodoma Primary Schools", "status": "submitted", "status_label": "Submitted", "chapters_count": 3, "category": "Education", "author": "Amina Mushi", "reviewer": null, "updated_at": "2026-12-12T23:23:46.944527Z"}], "meta": {"review_count": 1}})json" },
          { "/admin/settings",
              R"json({"data": {"admin_debug_enabled": false, "branding": {"logo_url": "@ORIGIN@/media/branding/logo.png", "favicon_url": "@ORIGIN@/media/branding/favicon.png"}, "downloads": [{"platform": "macos", "label": "macOS", "version": "1.2.3", "url": null, "has_file": true}], "note": "Change the logo and favicon on the website's settings page."}})json" },
          { "/admin/settings/mail",
              R"json({"data": {"mail_mailer": "smtp", "mail_host": "smtp.example.org", "mail_port": 587, "mail_encryption": "tls", "mail_username": "noreply@example.org", "mail_from_address": "noreply@example.org", "mail_from_name": "Orlavane", "has_password": true}})json" },
          { "/admin/sticky-notes",
              R"json({"data": [{"id": 51, "body": "Support rota this week: Rehema mornings, Omari afternoons.", "color": "green", "background": "#DCFCE7", "border": "#86EFAC", "pinned": true, "creator_name": "Juma Kessy", "editor_name": null, "edited": false, "can_change": true, "updated_ago": "6 hours ago"}]})json" },
          { "/admin/subscriptions",
              R"json({"data": [{"id": 312, "user_id": 11, "product_id": 3, "plan_id": 31, "device": null, "account": null, "customer_name": "Fatuma Said", "customer_email": "fatuma@example.com", "product": "Code Helper", "plan": "Monthly", "status": "revoked", "expiry_date": "2027-01-01", "days_remaining": 15, "order_number": null, "start_date": "2026-12-02"}], "meta": {"current_page": 1, "last_page": 3, "total": 11, "products": [{"id": 3, "name": "Code Helper"}], "plans": [], "devices": ["Amina's MacBook"]}})json" },
          { "/admin/tasks",
              R"json({"data": [{"id": 306, "title": "Prepare the quarterly report", "status": "todo", "status_label": "To do", "priority": "high", "priority_label": "High", "due_at": "2027-01-06", "overdue": false, "assigned_to": 8, "assignee_name": "Juma Kessy", "assignee_job_title": "Operations manager", "created_by": 16, "creator_name": "Omari Said", "comments_count": 0, "updated_ago": "2 hours ago", "description": null, "can_edit": false, "can_move": true}], "meta": {"current_page": 1, "last_page": 2, "total": 6, "counts": {"mine": 6, "given": 2, "all": 8}, "can_see_all": true}})json" },
          { "/admin/team",
              R"json({"data": [{"id": 8, "name": "Juma Kessy", "email": "admin@example.com", "role": "super_admin", "role_label": "Super admin", "is_super_admin": true, "permissions": [], "is_self": true}], "meta": {"groups": [{"group": "Customers", "permissions": [{"key": "users.view", "label": "See users"}]}], "roles": {"super_admin": "Super admin", "admin": "Admin", "support": "Support", "finance": "Finance"}}})json" },
          { "/admin/team-chat",
              R"json({"data": {"chats": [{"id": 2, "is_direct": false, "name": "Support team", "last_message": "I will take the payments queue this afternoon.", "last_at": "22:25", "unread": 1}], "others": [{"id": 14, "name": "Daniel Mrema"}], "admins": [{"id": 13, "name": "Rehema Kimaro"}], "can_manage_groups": true}})json" },
          { "/admin/users",
              R"json({"data": [{"id": 7, "name": "Amina Mushi", "email": "amina@example.com", "status": "active", "is_admin": false, "orders_count": 6, "active_subscriptions_count": 2, "role": null}]})json" },
          { "/admin/vpn",
              R"json({"stats": {"online_now": {"devices": 3, "customers": 3, "list": [{"customer": "amina@example.com", "platform": "android", "protocol": "wireguard", "connected_since": "2026-12-17T21:20:07.626361Z"}]}, "subscriptions": {"active": 3, "expiring_3d": 1, "expired": 1, "suspended": 1}, "customers": 5, "payments": {"revenue_this_month": {"tzs": {"cents": 10000000, "count": 1}, "usd": {"cents": 1200, "count": 1}, "cny": {"cents": 3000, "count": 1}}, "pending": 1}, "recent_payments": [{"customer": "esther@example.com", "plan": "Monthly", "amount_cents": 1100000, "currency": "tzs", "provider": "Manual", "status": "pending"}], "nodes": [{"name": "Dar es Salaam 1", "status": "online"}]}, "rates": {"USD": 0.0004, "CNY": 0.0028}, "orders": [{"id": 3301, "order_number": "VT-24051", "customer_email": "amina@example.com", "plan_code": "yearly", "status": "confirmed", "activated": true, "activation_error": null, "activation_attempts": 1, "can_retry": false, "plan": "Yearly", "expires_at": "2027-10-13T22:55:07.626361Z"}], "can_manage": true})json" },
          { "/admin/vpn/customers",
              R"json({"data": [{"id": 1201, "email": "amina@example.com", "phone": "+255 712 000 101", "name": "Amina Juma", "vantiro_user_id": 5101, "status": "active", "subscription": {"id": 1501, "plan": "yearly", "status": "active", "expires_at": "2027-07-05T22:55:07.626361Z", "online": true, "devices": 2, "max_devices": 5}}], "meta": {"page": 1, "last_page": 2, "total": 5}})json" },
          { "/admin/vpn/devices",
              R"json({"data": [{"id": 1801, "state": "online", "model": "Galaxy A54", "os_version": "Android 14", "platform": "android", "app_version": "2.4.1", "protocol": "wireguard", "connected_at": "2026-12-17T21:20:07.626361Z", "last_seen_at": "2026-12-17T21:20:07.626430Z", "revoked_at": null, "last_error": null, "last_error_at": null, "customer": {"id": 1201, "email": "amina@example.com", "phone": "+255 712 000 101"}}], "meta": {"page": 1, "last_page": 2, "total": 5}})json" },
          { "/admin/vpn/payments",
              R"json({"data": [{"id": 2104, "status": "pending", "customer": {"id": 1205, "email": "esther@example.com", "phone": null}, "amount_cents": 1100000, "currency": "tzs", "plan": "monthly", "method": null, "provider": "Manual", "paid_at": null, "created_at": "2026-12-17T21:55:07.626361Z", "user_note": null, "review_note": null, "has_proof": false}], "meta": {"page": 1, "last_page": 2, "total": 4}})json" },
          { "/admin/vpn/plans",
              R"json({"data": [{"id": 901, "code": "monthly", "name": "Monthly", "days": 30, "max_devices": 3, "price_usd": 4.5, "price_cny": 30, "price_tzs": 11000, "is_active": true}], "vantiro_products": ["Dravik VPN"], "rates": {"USD": 0.0004, "CNY": 0.0028}})json" },
          { "/chat",
              R"json({"messages": [{"id": 1, "from_admin": true, "body": "Karibu! How can we help you today?", "type": "text", "has_file": false, "file_name": null, "time": "22:55"}], "support_online": true})json" },
          { "/currency-rates", R"json({"data": {"usd": 0.000385, "cny": 0.0028}})json" },
          { "/dashboard",
              R"json({"stats": [{"label": "Active subscriptions", "value": 2, "hint": "1 expiring soon"}], "recent": [{"title": "Writing Assistant Pro", "subtitle": "ORD-2026-1001 · 2 hours ago", "status": "pending"}]})json" },
          { "/learning",
              R"json({"live": [{"id": 1, "slug": "ai-office-hours", "title": "AI Office Hours", "status": "live", "status_label": "Live", "is_live": true, "duration_minutes": 60, "scheduled_at": "2026-12-17T22:35:05.763723Z", "host": {"name": "Dr Neema Mrema"}, "course": {"title": "AI Foundations for Researchers"}}], "upcoming": [{"id": 2, "slug": "thesis-clinic", "title": "Thesis Clinic: Your Literature Review", "status": "scheduled", "status_label": "Scheduled", "is_live": false, "duration_minutes": 90, "scheduled_at": "2026-12-20T01:55:05.763723Z", "host": {"name": "Baraka Otieno"}, "course": {"title": "Writing Your Thesis Step by Step"}}], "continue_watching": [{"id": 102, "slug": "first-model", "title": "Your first model", "duration_label": "25 min", "thumbnail_url": null, "course": {"slug": "ai-foundations", "title": "AI Foundations for Researchers"}, "progress": {"percent": 40, "completed": false}}], "my_courses": [{"id": 1, "slug": "ai-foundations", "title": "AI Foundations for Researchers", "summary": "What machine learning can and cannot do for your research.", "level_label": "Beginner", "thumbnail_url": "@ORIGIN@/media/course-ai.png", "lessons_count": 4, "is_enrolled": true, "instructor": {"id": 41, "name": "Dr Neema Mrema"}, "progress": {"total": 4, "completed": 2, "percent": 50, "started": true}}], "completed": [{"id": 100, "slug": "what-is-ml", "title": "What is machine learning?", "duration_label": "12 min", "thumbnail_url": null, "course": {"slug": "ai-foundations", "title": "AI Foundations for Researchers"}, "progress": {"percent": 100, "completed": true}}]})json" },
          { "/notifications",
              R"json({"data": [{"id": "n-1", "type": "subscription", "message": "Writing Assistant Pro expires in 3 days.", "read": false, "order_id": null, "created_ago": "5 hours ago"}], "meta": {"unread": 2, "total": 4}})json" },
          { "/orders",
              R"json({"data": [{"id": 1001, "order_number": "ORD-2026-1001", "title": "Writing Assistant Pro", "plan": "Monthly", "amount_label": "TZS 25,000", "status": "pending", "can_cancel": true, "payment_instructions": "Pay to M-Pesa business number 555 123 with ORD-2026-1001 as the reference, then upload the receipt.", "rejection_reason": null, "payments": [], "delivery": null, "created_ago": "2 hours ago"}]})json" },
          { "/payments",
              R"json({"data": [{"id": 5004, "title": "Transcribe Plus", "amount_label": "TZS 15,000", "method": "Airtel Money", "status": "rejected", "created_ago": "2 weeks ago"}]})json" },
          { "/products",
              R"json({"data": [{"id": 1, "name": "Writing Assistant Pro", "slug": "writing-assistant-pro", "image_url": "@ORIGIN@/media/product-1.png", "is_featured": true, "short_description": "Draft, rewrite and polish essays and reports in minutes.", "description": "A shared premium account for academic writing.\n\n**What you get**\n\n- Unlimited rewrites\n- Citation help\n- Works in English and Swahili", "features": ["Unlimited rewrites"], "plans_count": 3, "from_price": 25000}]})json" },
          { "/research",
              R"json({"categories": [{"slug": "public-health", "name": "Public health", "description": "Disease, care and prevention in Tanzanian communities, measured in the field.", "count": 2}], "recent": [{"slug": "drought-tolerant-maize", "title": "Drought-Tolerant Maize Adoption Among Smallholders", "summary": "Seed price, not awareness, is what holds farmers back.", "category": "Agriculture & food", "author": "Baraka Otieno", "published_ago": "3 days ago"}], "continue": [{"slug": "bed-nets-kilombero", "title": "Bed Net Use and Malaria in the Kilombero Valley", "summary": "Who sleeps under a treated net, who does not, and why distance to a dispensary matters more than ownership.", "category": "Public health", "author": "Dr Neema Mrema", "published_ago": "1 month ago", "percent": 38}]})json" },
          { "/research/mine",
              R"json({"data": [{"id": 501, "slug": "draft-501", "title": "Solar Irrigation Pumps on Morogoro Smallholdings", "category": "Agriculture & food", "status": "changes_requested", "status_label": "Changes Requested", "chapters_count": 4, "review_note": "Please add the survey instrument as an appendix and state how the sample was drawn.", "updated_ago": "2 hours ago"}]})json" },
          { "/scholarships",
              R"json({"data": [{"id": 201, "title": "Master's Scholarship in Public Health", "slug": "msc-public-health", "country": "United Kingdom", "is_featured": true, "short_description": "Full tuition and a living allowance for one year.", "description": "Open to graduates from East Africa.\n\n**Covers**\n\n- Tuition\n- Flights\n- Monthly stipend", "apply_url": "https://example.org/apply/public-health", "deadline_label": "Closes 15 Feb 2027", "is_expired": false}]})json" },
          { "/studio",
              R"json({"data": {"can_host_rooms": true, "can_upload_lessons": true, "rooms": [{"id": 305, "slug": "studio-305-research-methods-live-q-a", "title": "Research Methods Live Q&A", "status": "live", "status_label": "Live", "scheduled_at": "2026-12-17T23:08:00Z", "duration_minutes": 60, "host": "Juma Kessy", "course": "AI Foundations for Researchers", "access": "public", "can_edit": false, "can_start": true, "can_cancel": false}], "videos": [{"id": 501, "slug": "lesson-501", "title": "Framing a research question", "status": "published", "visibility": "course", "duration_label": "12 min", "thumbnail_url": "@ORIGIN@/media/course-thesis.png", "has_file": true, "course": "Writing Your Thesis Step by Step", "category": null, "can_publish": true}], "options": {"categories": [{"id": 1, "name": "Data science"}], "courses": [{"id": 1, "title": "AI Foundations for Researchers", "learning_category_id": 1}], "room_access": [{"value": "public", "label": "Everyone"}], "video_visibility": [{"value": "course", "label": "Course learners"}], "duration": {"min": 5, "max": 1440}}}})json" },
          { "/subscriptions",
              R"json({"data": [{"id": 301, "product": "Code Helper", "plan": "Yearly", "status": "active", "expiry_date": "12 Nov 2027", "expires_in": "10 months left"}]})json" },
          { "/tools",
              R"json({"data": [{"id": 101, "name": "Citation Manager", "slug": "citation-manager", "version": "2.3", "short_description": "Collect, sort and format references in APA, MLA and Harvard.", "description": "A desktop tool that keeps your references in one library.\n\n- Import from PDF\n- Export to Word", "price": 12000, "price_label": "TZS 12,000"}]})json" },
      };

} // namespace

// The one place the accepted PIN is written. The unlock handler in route() compares against this
// function, so a test that sends its result instead of repeating the digits keeps working when the
// value changes. It takes no argument and reads no state: the answer is the same for each server
// and before or after unlocking.
QString financePin()
{
    // The PIN is text, not a number, because the handler compares it as a string: a leading zero
    // would count, and a stray space would make the match fail. Keep it non-empty, because a
    // request without a "pin" is read as an empty string, and an empty value here would let such a
    // request unlock finance.
    return QStringLiteral("246810");
}

// Registers the whole set of answers on `server`: first the fixed GET replies from the table, then
// the status and unlock handlers for finance, whose paths are not in the table. Rows are cut, but
// the counts beside them are not. "/admin/orders" carries one order while its meta says total 11
// and last_page 3, so a test must not expect the number of rows to match the total. Each call
// creates its own finance flag, so servers set up by separate calls do not unlock one another.
void route(FakeServer &server)
{
    // A new row in the table is all it takes to add a GET reply; this loop needs no change. No two
    // rows share a path, so the order of the rows does not matter and they can be kept sorted for
    // reading. The rows are fixed text that takes no notice of the finance flag:
    // "/admin/finance/expenses", for instance, has the same body before and after the PIN is sent.
    for (const Reply &reply : kReplies) {
        // The address belongs to the running server, so it cannot be part of the constant table
        // and is put in here. replace() changes every occurrence and matches case: the
        // "/admin/settings" body has two, for the logo and the favicon, and if origin() returned
        // ADDR the first would become "ADDR/media/branding/logo.png". A body without the marker
        // passes through unchanged. The marker is followed by a slash in the rows, so the origin
        // has to come without one at its end, or the address would hold two.
        const QString body
            = QString::fromUtf8(reply.json).replace(QStringLiteral("@ORIGIN@"), server.origin());
        // The bodies hold characters outside ASCII, such as the middle dot in the dashboard
        // subtitles, so the text is decoded as UTF-8 above and encoded as UTF-8 again here;
        // Latin-1 is enough for the paths, which are plain ASCII. The body is handed over as text
        // and is not parsed on the way, so a missing bracket in a row still compiles and shows up
        // only when the reader of the reply parses it. The content type is given explicitly
        // because the bytes alone do not say that they are JSON.
        server.on(QStringLiteral("GET"), QString::fromLatin1(reply.path),
            FakeReply::raw(body.toUtf8(), "application/json"));
    }

    // Finance stays locked until its PIN is sent.
    auto unlocked = std::make_shared<std::atomic_bool>(false);
    // Tells the client whether finance is open, worked out anew for each request, which is why it
    // cannot be a table row. The lambda holds its own copy of the shared pointer: route() has
    // returned by the time a request comes in, and a reference to the local would then dangle. The
    // flag is atomic because handlers run on the server's thread, and a plain bool would depend on
    // every access staying on one thread.
    server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/status"),
        [unlocked](const RecordedRequest &) {
            // Each inner pair that starts with a string is read by the JSON library as a key and
            // its value, so the nested braces make an object and not an array. Before the PIN is
            // sent the reply is {"data": {"unlocked": false, "pin_set": true}}, and afterwards
            // "unlocked" is true. "pin_set" is fixed, so the client is told that a PIN exists and
            // is never led to the case where one has yet to be chosen. load() takes a plain bool
            // out of the atomic, which itself cannot be copied.
            return FakeReply::json(
                { { "data", { { "unlocked", unlocked->load() }, { "pin_set", true } } } });
        });
    // Checks the posted PIN and opens the flag that the status handler reads; both lambdas copy
    // the same pointer, so they see one value. On a fresh server the status says false, a wrong
    // PIN gets 422 and leaves it false, and the right PIN makes the next status say true. The
    // lambda needs no `mutable`, because it changes the bool behind the pointer and not the
    // captured pointer itself.
    server.on(QStringLiteral("POST"), QStringLiteral("/admin/finance/unlock"),
        [unlocked](const RecordedRequest &request) {
            // value() falls back to an empty string when the body has no "pin", so a missing PIN
            // takes the same path as a wrong one. The field has to be a JSON string: with a number
            // there, value() throws a type error and does not reach the comparison. The early
            // return leaves the flag as it was, so a wrong PIN does not lock a finance area that
            // is already open, and wrong tries are not counted. The 422 is what lets a client tell
            // this reply from success, as both carry just a "message".
            if (QString::fromStdString(request.json().value("pin", "")) != financePin()) {
                return FakeReply::json({ { "message", "The PIN is incorrect." } }, 422);
            }
            *unlocked = true;
            // The flag is set before this reply is built, so a client that waits for the answer
            // and then asks for the status sees finance unlocked. The 15 minutes are only words
            // for the screen to show: no timer runs here and nothing sets the flag back to false,
            // so it stays open for as long as these handlers are in use. A test that needs the
            // locked state again has to start from a new server and a new call to route().
            return FakeReply::json({ { "message", "Finance unlocked for 15 minutes." } });
        });
}

} // namespace list_rows
